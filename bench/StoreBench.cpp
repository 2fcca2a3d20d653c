// Benchmarks of the history store: saving, loading, filtering, trimming.
