"""The bank's categories, in program order."""
from bankgen.sounds import (atmosphere, bass, brass, effects, keys, lead, pad, percussion, pluck, sequenced, strings,
                            vintage)

CATEGORIES = [bass, lead, pad, keys, brass, strings, pluck, sequenced, effects, atmosphere, percussion, vintage]
