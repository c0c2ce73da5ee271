// Keeps the support library non-empty; helpers are added beside it.
