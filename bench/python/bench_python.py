#!/usr/bin/env python3
"""Speed of the Python module beside the Python libraries people use today,
on one core, in the same run:

* detect(): tarsin.detect against charset_normalizer.from_bytes(...).best()
  and chardet.detect, on labelled samples of 1 KiB and 16 KiB (made by
  bench/encodingprober/make_accuracy_samples.py from held-out text), with the
  accuracy of each on the same samples (right when decoding with the answer
  gives the text, as the C++ accuracy benchmark counts it);
* decode_header(): tarsin.decode_header against email.header.decode_header
  followed by make_header;
* parse_address_header(): against email.headerregistry's address header.

Figures are medians of repeated runs in MB/s (of input) with the ratio of
tarsin to each peer. Usage:

    PYTHONPATH=build/default/python python3 bench/python/bench_python.py \
        [--samples DIR] [--count N] [--repeat R]
"""

import argparse
import codecs
import email.header
import email.headerregistry
import os
import statistics
import subprocess
import sys
import tempfile
import time

import tarsin

HERE = os.path.dirname(os.path.abspath(__file__))


def load_samples(directory, sizes):
    samples = []
    with open(os.path.join(directory, "manifest.tsv"), encoding="utf-8") as manifest:
        for line in manifest:
            path, label, size, encoding = line.rstrip("\n").split("\t")[:4]
            if int(size) not in sizes:
                continue
            with open(os.path.join(directory, path), "rb") as sample:
                samples.append((int(size), label, encoding, sample.read()))
    return samples


def decodes_right(data, want, answer):
    """Lenient: the answer is right when it decodes the bytes to the text."""
    if not answer:
        return False
    try:
        return data.decode(answer) == data.decode(want)
    except (LookupError, UnicodeDecodeError):
        return False


def python_name(name):
    aliases = {"x-mac-cyrillic": "mac_cyrillic", "ibm855": "cp855", "ibm866": "cp866",
               "x-iso-10646-ucs-4-2143": None, "hz-gb-2312": "hz", "windows-874": "cp874",
               "tis-620": "cp874"}
    lowered = name.lower()
    if lowered in aliases:
        return aliases[lowered]
    try:
        codecs.lookup(lowered)
        return lowered
    except LookupError:
        return None


def median_rate(function, inputs, repeat):
    total = sum(len(x.encode() if isinstance(x, str) else x) for x in inputs)
    times = []
    for _ in range(repeat):
        start = time.process_time()
        for item in inputs:
            function(item)
        times.append(time.process_time() - start)
    seconds = statistics.median(times)
    return total / seconds / 1e6 if seconds > 0 else float("inf")


def detectors():
    found = {"tarsin": lambda data: tarsin.detect(data).encoding}
    try:
        import charset_normalizer

        def normalizer(data):
            best = charset_normalizer.from_bytes(data).best()
            return best.encoding if best else None
        found["charset-normalizer"] = normalizer
    except ImportError:
        pass
    try:
        import chardet
        found["chardet"] = lambda data: chardet.detect(data)["encoding"]
    except ImportError:
        pass
    return found


def bench_detect(samples, repeat):
    if not samples:
        print("detect: no samples (the corpus packages of scripts/packages-dev.txt are missing)")
        return
    rows = []
    for size in sorted({s[0] for s in samples}):
        chosen = [s for s in samples if s[0] == size]
        inputs = [s[3] for s in chosen]
        results = {}
        for name, detector in detectors().items():
            right = 0
            for _, _, encoding, data in chosen:
                answer = detector(data)
                want = python_name(encoding)
                if want and decodes_right(data, want, python_name(answer) if answer else None):
                    right += 1
            # The peers are slow: time them on fewer rounds.
            rate = median_rate(detector, inputs, repeat if name == "tarsin" else 1)
            results[name] = (rate, 100.0 * right / len(chosen))
        rows.append((size, len(chosen), results))
    print(f"\ndetect: MB/s (accuracy %) on {sum(r[1] for r in rows)} samples; ratio = tarsin / peer")
    names = list(detectors())
    print("| size | samples | " + " | ".join(names) + " | " +
          " | ".join(f"x {n}" for n in names[1:]) + " |")
    print("|---" * (2 + 2 * len(names) - 1) + "|")
    for size, count, results in rows:
        cells = [f"{results[n][0]:.2f} ({results[n][1]:.1f}%)" for n in names]
        ratios = [f"{results['tarsin'][0] / results[n][0]:.0f}x" for n in names[1:]]
        print(f"| {size} | {count} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")


HEADER_VALUES = [
    "=?ISO-8859-1?Q?Gr=FC=DFe_aus_K=F6ln?= und =?UTF-8?B?Y2Fmw6kgY3LDqG1l?=",
    "Re: [list] =?utf-8?q?R=C3=A9union_du_comit=C3=A9?= demain",
    "=?KOI8-R?B?8NLJ18XULCDNydI=?=",
    "plain ASCII subject line without any encoded word at all",
    "=?UTF-8?B?5pel5pys6Kqe44Gu5Lu25ZCN?= =?UTF-8?B?44Gn44GZ?=",
] * 200

ADDRESS_VALUES = [
    "Jörg Müller <joerg@example.org>, \"Smith, Anna\" <anna@example.com>",
    "=?UTF-8?Q?Ren=C3=A9?= <rene@example.fr>, bob@example.net (Bob)",
    "Friends: a@x.org, b@y.org;, Carol <carol@z.org>",
    "undisclosed-recipients:;",
] * 200


def python_decode_header(value):
    return str(email.header.make_header(email.header.decode_header(value)))


_registry = email.headerregistry.HeaderRegistry()


def python_parse_addresses(value):
    header = _registry("To", value)
    return [(a.display_name, a.addr_spec) for a in header.addresses]


def bench_headers(repeat):
    print("\nheaders: MB/s of header values; ratio = tarsin / email")
    print("| function | tarsin | email | ratio |")
    print("|---|---|---|---|")
    for name, ours, theirs, values in [
        ("decode_header", tarsin.decode_header, python_decode_header, HEADER_VALUES),
        ("parse_address_header", tarsin.parse_address_header, python_parse_addresses,
         ADDRESS_VALUES),
    ]:
        rate_ours = median_rate(ours, values, repeat)
        rate_theirs = median_rate(theirs, values, max(1, repeat // 3))
        print(f"| {name} | {rate_ours:.2f} | {rate_theirs:.2f} | {rate_ours / rate_theirs:.1f}x |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--samples", help="a folder made by make_accuracy_samples.py")
    parser.add_argument("--count", type=int, default=3, help="samples per encoding and size")
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    try:
        os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
    except (AttributeError, OSError):
        pass
    print(f"tarsin {tarsin.__file__}, python {sys.version.split()[0]}, one core")
    with tempfile.TemporaryDirectory() as scratch:
        directory = args.samples
        if not directory:
            directory = scratch
            subprocess.run([sys.executable,
                            os.path.join(HERE, "..", "encodingprober", "make_accuracy_samples.py"),
                            directory, "--count", str(args.count)], check=True)
        bench_detect(load_samples(directory, {1024, 16384}), args.repeat)
    bench_headers(args.repeat)


if __name__ == "__main__":
    main()
