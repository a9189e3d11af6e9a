// Keeps the resource library non-empty while it holds no tables of its own.
