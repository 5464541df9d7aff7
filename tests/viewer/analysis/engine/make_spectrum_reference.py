#!/usr/bin/python3
"""Writes spectrum_reference.txt: spectra of a few short signals under each time window, computed with
scipy.signal.periodogram, for the engine's tests to compare against. Run it with Debian's python3-numpy and
python3-scipy (apt-get install python3-numpy python3-scipy) when the cases change:

    /usr/bin/python3 make_spectrum_reference.py > spectrum_reference.txt

Nothing here uses the engine's code. The weights are the windows' own definitions, applied to the samples by
periodogram; the transform is zero-padded to 2M points (2M the smallest power of two not below n and 2),
without detrending. Lines are one-sided: FFT is the RMS amplitude (square root of scaling='spectrum'), PSD
is scaling='density' and ESD is the PSD times the span's length n dt.

Layout: one block per case,
    case <name> window <code> n <n> dt <dt>
    samples <n float32 values, each written so that it reads back exactly>
    fft <M values>
    psd <M values>
    esd <M values>
"""
import numpy as np
from scipy.signal import periodogram

PI = 3.14159265358979  # the value the windows are defined with


def weights(code, n):
    if code == 0:
        return np.ones(n)
    if code == 1:
        m = int(np.rint(0.1 * n))
        w = np.full(n, 10.0 / 9.0)
        i = np.arange(m + 1)
        w[: m + 1] = (10.0 / 9.0) * (1 + np.sin(-PI / 2 + i * PI / m)) / 2
        w[n - 1 - m:] = w[: m + 1][::-1]
        return w
    i = np.arange(n)
    return (1 + np.cos(-PI + 2 * PI * i / n)) / 2


def signals():
    rng = np.random.default_rng(4711)
    t64 = np.arange(64) / 512.0
    yield "mix64", 1 / 512.0, 3 * np.sin(2 * np.pi * 37.3 * t64) + 0.5 * np.cos(2 * np.pi * 101 * t64) \
        + 0.2 * rng.standard_normal(64)
    t100 = np.arange(100) / 1000.0
    yield "burst100", 1 / 1000.0, 1.5 + 4 * np.sin(2 * np.pi * 123.4 * t100) * np.exp(-t100 * 20) \
        + 0.1 * rng.standard_normal(100)
    t256 = np.arange(256) / 2048.0
    yield "chirp256", 1 / 2048.0, np.sin(2 * np.pi * (40 + 300 * t256) * t256) + 0.05 * rng.standard_normal(256)


def line(name, values):
    return name + " " + " ".join(repr(float(v)) for v in values)


def main():
    for name, dt, x in signals():
        x = x.astype(np.float32)
        n = len(x)
        length = 2
        while length < n:
            length *= 2
        lines = length // 2
        fs = 1 / dt
        xd = x.astype(np.float64)
        for code in (0, 1, 2):
            w = weights(code, n)
            _, spectrum = periodogram(xd, fs, window=w, nfft=length, detrend=False, scaling="spectrum")
            _, density = periodogram(xd, fs, window=w, nfft=length, detrend=False, scaling="density")
            print(f"case {name} window {code} n {n} dt {dt!r}")
            print("samples " + " ".join("%.9g" % v for v in x))
            print(line("fft", np.sqrt(spectrum[:lines])))
            print(line("psd", density[:lines]))
            print(line("esd", density[:lines] * n * dt))


if __name__ == "__main__":
    main()
