#!/usr/bin/env python3
"""Indexes mail archives on a Dask cluster, as `tarsin message index` does on
one machine: one JSON line per message, archives in the order given,
messages in archive order.

    dask_index.py [--scheduler ADDRESS] [--workers N] -o OUT ARCHIVE...

Each archive is one task of a dask.bag: a worker reads it with
tarsin.index_archive(), one message at a time, and hands back its lines;
the client writes them to OUT in the order given (through a temporary file
beside it, so that OUT is whole or untouched). Without --scheduler a local cluster
of N worker processes (one thread each) is started for the run. The workers
need the tarsin module and the archives under the same paths.
"""

import argparse
import os
import sys


def index_one(path):
    """The index lines of one archive (runs on a worker)."""
    import tarsin
    return [line + "\n" for line in tarsin.index_archive(path)]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="the scheduler of a running cluster (tcp://host:8786)")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), metavar="N",
                        help="worker processes of the local cluster (default: one per core)")
    parser.add_argument("-o", "--output", required=True, metavar="OUT",
                        help="the JSON Lines file to write")
    parser.add_argument("archives", nargs="+", metavar="ARCHIVE",
                        help="mbox files, Maildir folders, folders of .eml files, messages")
    args = parser.parse_args(argv)
    if args.workers < 1:
        parser.error("--workers must be at least 1")
    archives = [os.path.abspath(path) for path in args.archives]
    missing = [path for path in archives if not os.path.exists(path)]
    if missing:
        print(f"dask_index.py: {missing[0]}: no such file or folder", file=sys.stderr)
        return 1

    import dask.bag
    from distributed import Client, LocalCluster

    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        bag = dask.bag.from_sequence(archives, npartitions=len(archives)).map(index_one)
        # One future per archive, all running at once; written in the order
        # given, each let go once written, so the client holds little.
        futures = client.compute(bag.to_delayed())
        temporary = args.output + ".part"
        with open(temporary, "w", encoding="utf-8", newline="\n") as out:
            for future in futures:
                for lines in future.result():
                    out.writelines(lines)
                future.release()
        os.replace(temporary, args.output)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
