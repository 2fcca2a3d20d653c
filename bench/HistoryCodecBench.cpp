// Benchmarks of the history format: decoding a whole history.
