"""User-envelope curves: chains of spline points joined by cubic Bezier segments.

The plug-in takes the Bezier parameter of a segment as the straight fraction of x between its two
centres, so only the heights of the two handles shape a segment:
  - "line": handles a third of the way along, the level moves in a straight line;
  - "ease": handles level with their own centres, an S-shaped move (3t^2 - 2t^3);
  - "fast": both handles at the target level, a move that starts fast and settles, (1 - t)^3;
  - "slow": both handles at the starting level, a move that starts slowly and ends fast, t^3.
A looping curve ends at the level it starts with (the editor keeps the two ends joined).
"""

SHAPES = ("line", "ease", "fast", "slow")


def _point(x, y, left, right, start=False, end=False):
    return dict(isStartPoint=int(start), isEndPoint=int(end), centerPointX=x, centerPointY=y,
                controlPointLeftX=left[0], controlPointLeftY=left[1],
                controlPointRightX=right[0], controlPointRightY=right[1])


def _clamp(v):
    return min(1.0, max(0.0, v))


def curve(nodes, loop=True):
    """Points through `nodes`: (x, y) for the start, then (x, y, shape) for every following node.

    x runs from 0 to 1 and rises strictly; y is the level, 0..1.
    """
    assert nodes[0][0] == 0.0 and nodes[-1][0] == 1.0 and len(nodes) >= 2
    assert all(b[0] > a[0] for a, b in zip(nodes, nodes[1:])), nodes
    assert all(0.0 <= n[1] <= 1.0 for n in nodes)
    if loop:
        assert nodes[0][1] == nodes[-1][1], "a looping curve must end where it starts"
    xs = [n[0] for n in nodes]
    ys = [n[1] for n in nodes]
    # Handle heights of each segment: (right handle of its first point, left handle of its second).
    handles = []
    for i in range(1, len(nodes)):
        shape = nodes[i][2]
        y0, y1 = ys[i - 1], ys[i]
        handles.append({"line": (y0 + (y1 - y0) / 3.0, y0 + 2.0 * (y1 - y0) / 3.0),
                        "ease": (y0, y1), "fast": (y1, y1), "slow": (y0, y0)}[shape])
    points = []
    for i, (x, y) in enumerate(zip(xs, ys)):
        left_x = _clamp(x - (x - xs[i - 1]) / 3.0) if i > 0 else 0.0
        right_x = _clamp(x + (xs[i + 1] - x) / 3.0) if i + 1 < len(xs) else 1.0
        left_y = handles[i - 1][1] if i > 0 else y
        right_y = handles[i][0] if i + 1 < len(xs) else y
        points.append(_point(round(x, 6), round(y, 6), (round(left_x, 6), round(left_y, 6)),
                             (round(right_x, 6), round(right_y, 6)), start=(i == 0), end=(i == len(xs) - 1)))
    return points


def value_at(points, x):
    """The curve's level at x, as the plug-in evaluates it (for the generator's own checks)."""
    for p0, p1 in zip(points, points[1:]):
        if p0["centerPointX"] <= x <= p1["centerPointX"]:
            dx = max(p1["centerPointX"] - p0["centerPointX"], 1e-11)
            t = (x - p0["centerPointX"]) / dx
            y0, y1 = p0["centerPointY"], p1["centerPointY"]
            c = 3.0 * (p0["controlPointRightY"] - y0)
            b = 3.0 * (p1["controlPointLeftY"] - p0["controlPointRightY"]) - c
            a = y1 - y0 - c - b
            return min(1.0, max(0.0, y0 + c * t + b * t * t + a * t * t * t))
    return 0.0


# --- shapes the recipes use ---------------------------------------------------------------------

def start_up_points():
    """The two points a fresh envelope has: flat at half level, handles a tenth of the way in."""
    return [_point(0.0, 0.5, (0.0, 0.5), (0.1, 0.5), start=True),
            _point(1.0, 0.5, (0.9, 0.5), (1.0, 0.5), end=True)]


def fall(start=1.0, end=0.0, at=1.0, shape="fast"):
    """One-shot move from `start` to `end`, arriving at x = `at`, then holding."""
    nodes = [(0.0, start), (at, end, shape)]
    if at < 1.0:
        nodes.append((1.0, end, "line"))
    return curve(nodes, loop=False)


def rise(start=0.0, end=1.0, at=1.0, shape="slow"):
    return fall(start, end, at, shape)


def blip(peak=1.0, rest=0.5, at=0.02, settle=0.15):
    """One-shot: from `peak` at the start back to `rest` by x = `settle` (a scoop or a click of pitch)."""
    return curve([(0.0, peak), (at, peak, "line"), (settle, rest, "fast"), (1.0, rest, "line")], loop=False)


def swell(low=0.0, high=1.0, peak_at=0.5, shape="ease"):
    """Looping rise to `high` at `peak_at` and back down."""
    return curve([(0.0, low), (peak_at, high, shape), (1.0, low, shape)])


def waves(count, low=0.0, high=1.0, shape="ease"):
    """Looping: `count` smooth rises and falls per cycle."""
    nodes = [(0.0, low)]
    for i in range(count):
        nodes.append(((i + 0.5) / count, high, shape))
        nodes.append(((i + 1.0) / count, low, shape))
    return curve(nodes)


def gate(pattern, on=1.0, off=0.0, edge=0.004, tail="line"):
    """Looping rhythmic gate: one step per character of `pattern`, "x" open, "-" closed,
    ">" open and fading (an accent that dies within its step)."""
    n = len(pattern)
    nodes = [(0.0, off)]
    for i, step in enumerate(pattern):
        x0, x1 = i / n, (i + 1) / n
        if step == "-":
            continue
        if x0 > nodes[-1][0]:
            nodes.append((x0, off, "line"))
        nodes.append((x0 + edge, on, "line"))
        if step == "x":
            nodes.append((x1 - 2 * edge, on, "line"))
        else:
            nodes.append((x1 - 2 * edge, off + (on - off) * 0.1, "fast"))
        nodes.append((x1 - edge, off, "line"))
    nodes.append((1.0, off, "line"))
    return curve(nodes)


def steps(levels, edge=0.01, shape="ease"):
    """Looping staircase: one level per step, moving to the next over `edge` of the cycle
    (a sequence of pitches or cutoffs)."""
    n = len(levels)
    nodes = [(0.0, levels[0])]
    for i in range(n):
        x1 = (i + 1) / n
        nodes.append((x1 - edge, levels[i], "line"))
        nodes.append((x1, levels[(i + 1) % n], shape))
    return curve(nodes)


def ramp_loop(low=0.0, high=1.0, shape="line"):
    """Looping saw: up from `low` to `high` over the cycle, then straight back."""
    return curve([(0.0, low), (0.97, high, shape), (1.0, low, "fast")])


def vibrato(delay=0.1, count=16, size=1.0, grow=0.25):
    """One-shot: steady at the middle for `delay` of the cycle, then `count` smooth wobbles whose
    size grows to `size` (1 spans the whole range) over the first `grow` of them."""
    nodes = [(0.0, 0.5), (delay, 0.5, "line")]
    half = (1.0 - delay) / (2 * count)
    for k in range(2 * count):
        s = size * min(1.0, (k + 1) / max(1.0, 2 * count * grow))
        nodes.append((delay + (k + 0.5) * half, 0.5 + (0.5 if k % 2 == 0 else -0.5) * s, "ease"))
    nodes.append((1.0, 0.5, "ease"))
    return curve(nodes, loop=False)


def arpeggio(semitones, depth, edge=0.004):
    """Looping pitch steps for a pitch destination of `depth` semitones: the level that gives each
    offset (the middle is the note itself)."""
    assert all(abs(s) <= depth for s in semitones)
    return steps([0.5 + s / (2.0 * depth) for s in semitones], edge=edge, shape="line")
