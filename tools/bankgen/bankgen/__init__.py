"""Building blocks and recipes of the factory bank (see generate_factory_bank.py)."""
