// Benchmarks of clip capture: classification, emoji detection, the idle poll.
