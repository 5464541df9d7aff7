#!/usr/bin/python3
"""Writes operator_reference.txt: the toolbox operators' outputs on a few short signals, computed here
independently with numpy and scipy (Debian's python3-scipy), for test_operators.cpp to compare against.

Run it again only when a signal or a case changes:  /usr/bin/python3 make_operator_reference.py
The tests read the fixture; they never run this script.

The operators are written here as transfer functions for scipy.signal.lfilter with their start values,
not as the loops the program runs. Samples are single precision: inputs are rounded to float32, a
difference of stored samples is formed in float32, and each operator's output is stored as float32.
"""
import os
import numpy as np
import scipy
import scipy.signal as sig

PI = 3.14159265358979  # the operators' value of pi
F32 = np.float32


def integrate(x, dt, factor):
    mean = np.mean(x.astype(np.float64))
    return (factor * dt * np.cumsum(x.astype(np.float64) - mean)).astype(F32)


def diff(x, dt, factor):
    d = np.diff(x)  # float32 differences
    return np.append(factor * d.astype(np.float64) / dt, 0.0).astype(F32)


def two_pole(x, dt, f, low_pass):
    zeta = 1 / np.sqrt(2.0)
    r = np.exp(-2 * PI * dt * zeta * f)
    w = 2 * PI * dt * f * np.sqrt(1 - zeta * zeta)
    b1 = 2 * r * np.cos(w)
    b2 = -r * r
    g = 1 - b1 - b2
    n = len(x)
    seed = np.float64(x[1])
    if low_pass:
        drive = x[2:n - 2].astype(np.float64)
    else:
        # x(k) - 2 x(k+1) + x(k+2) in float32, then divided by (2 pi f dt)^2 and stored
        d2 = (x[2:n - 2] - F32(2) * x[3:n - 1]) + x[4:n]
        drive = (d2.astype(np.float64) / (2 * PI * f * dt) ** 2).astype(F32).astype(np.float64)
    b, a = [g], [1, -b1, -b2]
    zi = sig.lfiltic(b, a, y=[seed, seed])
    y = np.empty(n, dtype=np.float64)
    y[0] = y[1] = seed
    y[2:n - 2] = sig.lfilter(b, a, drive, zi=zi)[0]
    y[n - 2] = y[n - 1] = y[n - 3]
    return y.astype(F32)


def high_pass1(x, fs, f):
    a = 2 * PI * f / fs
    y = np.zeros(len(x), dtype=np.float64)
    y[1:] = sig.lfilter([1 - a, -(1 - a)], [1, -(1 - a)], x[1:].astype(np.float64))
    return y.astype(F32)


def running_rms(x, fs, tau):
    a = 1 / (fs * tau)
    ms = np.zeros(len(x), dtype=np.float64)
    # the first sample is 0 after the one-pole high pass, so the mean square starts from rest
    ms[1:] = sig.lfilter([a], [1, -(1 - a)], x[1:].astype(np.float64) ** 2)
    return np.sqrt(ms.astype(F32).astype(np.float64)).astype(F32)


def resultant(rows):
    return np.sqrt(sum(r.astype(np.float64) ** 2 for r in rows)).astype(F32)


def interpolated_max(y):
    """Largest |quartic through y(i-2..i+2) at i+t| for t = 0, .2, .4, .6, .8, by a degree-4 polynomial fit."""
    ts = []
    t = 0.0
    while t <= 0.8:
        ts.append(t)
        t += 0.2
    best, index = 0.0, None
    nodes = np.arange(-2, 3, dtype=np.float64)
    for i in range(2, len(y) - 2):
        p = np.polyfit(nodes, y[i - 2:i + 3].astype(np.float64), 4)
        for t in ts:
            v = abs(np.polyval(p, t))
            if v > best:
                best, index = v, i
    return best, index


def signal_sets():
    rng = np.random.default_rng(20)
    sets = []
    # A: 1000 Hz, 160 samples: sines with an offset, a decaying sine, noise over a ramp, a square wave
    n, fs = 160, 1000.0
    k = np.arange(n)
    t = k / fs
    rows = [3 * np.sin(2 * np.pi * 10 * t) + 0.5 * np.sin(2 * np.pi * 120 * t) + 0.2,
            5 * np.exp(-t / 0.05) * np.sin(2 * np.pi * 40 * t + 0.3),
            0.01 * k + rng.normal(0, 0.3, n),
            np.where((k // 20) % 2 == 0, 1.5, -0.5) * (1 + 0.05 * (k // 20))]
    sets.append(("A", fs, n, rows))
    # B: 250 Hz, 100 samples: a step, an impulse, a low sine, noise
    n, fs = 100, 250.0
    k = np.arange(n)
    t = k / fs
    rows = [np.where(k >= 30, 2.0, 0.0),
            np.where(k == 50, 10.0, 0.0),
            4 * np.sin(2 * np.pi * 3 * t),
            rng.normal(0, 1, n)]
    sets.append(("B", fs, n, rows))
    # C: 4000 Hz, 64 samples: a burst, a chirp, a constant, a peak between samples
    n, fs = 64, 4000.0
    k = np.arange(n)
    t = k / fs
    rows = [np.exp(-((k - 30) / 6.0) ** 2) * np.sin(2 * np.pi * 400 * t),
            np.sin(2 * np.pi * (50 + 8000 * t) * t),
            2.5 + 0.01 * k,
            -7 * np.exp(-((k - 40.3) / 4.0) ** 2)]
    sets.append(("C", fs, n, rows))
    return [(name, fs, n, [np.asarray(r, dtype=F32) for r in rows]) for name, fs, n, rows in sets]


def cases(fs, nsec, n, rows, shift):
    """(token, channel, unit before, expected output row) for each operator, on rotating channels."""
    dt = np.float64(nsec) / n
    out = []
    single = [("0", 2, lambda x: integrate(x, dt, 1000.0)),          # mm/s -> um
              ("0", 5, lambda x: integrate(x, dt, 386.09)),          # g -> ips
              ("1", 2, lambda x: diff(x, dt, 1 / 1000.0)),           # mm/s -> m/s2
              ("1", 3, lambda x: diff(x, dt, 1 / 386.09)),           # ips -> g
              ("2 10", 2, lambda x: two_pole(x, dt, 10, True)),
              ("2 45", 2, lambda x: two_pole(x, dt, 45, True)),
              ("3 10", 2, lambda x: two_pole(x, dt, 10, False)),
              ("3 45", 2, lambda x: two_pole(x, dt, 45, False)),
              ("4", 2, lambda x: running_rms(high_pass1(x, fs, 5.6), fs, 1 / 8)),
              ("5", 2, lambda x: running_rms(high_pass1(x, fs, 5.6), fs, 1.0)),
              ("7", 2, lambda x: high_pass1(x, fs, 3.28))]
    for i, (token, unit, op) in enumerate(single):
        ch = (i + shift) % 4
        out.append((token, ch, unit, op(rows[ch])))
    out.append(("6 0 1 ", 2, 2, resultant([rows[0], rows[1]])))
    out.append(("6 1 2 3 ", 1, 2, resultant([rows[1], rows[2], rows[3]])))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["# The toolbox operators' outputs on short signals, written by make_operator_reference.py",
             "# (numpy %s, scipy %s). Do not edit by hand." % (np.__version__, scipy.__version__)]
    for shift, (name, fs, n, rows) in enumerate(signal_sets()):
        nsec = F32(n / fs)  # the event's registration length is single precision
        lines.append("set %s fs=%r n=%d nsec=%.9g" % (name, fs, n, nsec))
        for ch, r in enumerate(rows):
            lines.append("in %d %s" % (ch, " ".join("%.9g" % v for v in r)))
        for token, ch, unit, expected in cases(fs, nsec, n, rows, shift):
            lines.append('op ch=%d unit=%d token="%s"' % (ch, unit, token))
            lines.append("out %s" % " ".join("%.8g" % v for v in expected))
        for ch, r in enumerate(rows):
            value, index = interpolated_max(r)
            lines.append("peak ch=%d value=%.17g index=%d" % (ch, value, -1 if index is None else index))
    with open(os.path.join(here, "operator_reference.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
