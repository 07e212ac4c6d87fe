#!/usr/bin/env python3
"""Time from process start to the first picture for big mesh files: Kelmo's
headless `kelmo FILE --output x.png` against F3D's `f3d --output=x.png` on the
same files (F3D under Xvfb, which it needs; Kelmo needs no display).

The meshes are made in a scratch folder and removed at the end: a binary STL
of a wavy 1000 x 1000 grid (2M triangles, every triangle with its own
corners, as STL stores them), an OBJ of the same grid as 1M quads on shared
vertices, and a small OBJ (a 20 x 20 grid) for the fixed costs.

Every round runs every case once, in a shuffled order, all pinned to the same
cores; per case the median and quartiles of the seconds, per file the
quartiles of the per-round ratio Kelmo / F3D.

  python3 bench/mesh-open.py --kelmo build/plain/src/app/kelmo [--rounds 7] [--cpus 0-7]
      [--before OLD/kelmo]   (an earlier build, for "small files not slower")
"""
import argparse, math, os, random, shutil, statistics, struct, subprocess, sys, tempfile, time


def height(i, j, n):
    return 0.05 * n * math.sin(6.0 * i / n) * math.cos(4.0 * j / n)


def write_stl(path, n):
    with open(path, "wb") as f:
        f.write(b"kelmo bench grid".ljust(80, b" "))
        f.write(struct.pack("<I", 2 * n * n))
        tri = struct.Struct("<12fH")
        row = [[(i, j, height(i, j, n)) for j in range(n + 1)] for i in range(2)]
        for i in range(n):
            row = [row[1], [(i + 1, j, height(i + 1, j, n)) for j in range(n + 1)]] if i else row
            out = bytearray()
            for j in range(n):
                a, b, c, d = row[0][j], row[1][j], row[1][j + 1], row[0][j + 1]
                out += tri.pack(0, 0, 1, *a, *b, *c, 0)
                out += tri.pack(0, 0, 1, *a, *c, *d, 0)
            f.write(out)


def write_obj(path, n):
    with open(path, "w") as f:
        for i in range(n + 1):
            f.write("".join("v %d %d %.6f\n" % (i, j, height(i, j, n)) for j in range(n + 1)))
        for i in range(n):
            base = i * (n + 1) + 1
            f.write("".join("f %d %d %d %d\n" % (base + j, base + n + 1 + j, base + n + 2 + j, base + j + 1)
                            for j in range(n)))


def run(cmd, cpus, env=None):
    start = time.perf_counter()
    r = subprocess.run(["taskset", "-c", cpus] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    took = time.perf_counter() - start
    if r.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(cmd), r.stderr.decode(errors="replace")[-2000:]))
    return took


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], statistics.median(values), q[2]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelmo", required=True)
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--cpus", default="0-7")
    ap.add_argument("--no-f3d", action="store_true", help="time Kelmo only")
    ap.add_argument("--keep", help="make the meshes in this folder and keep them")
    ap.add_argument("--before", help="an earlier kelmo build to compare with")
    args = ap.parse_args()
    kelmo = os.path.abspath(args.kelmo)
    scratch = args.keep or tempfile.mkdtemp(prefix="kelmo-mesh-bench-")
    os.makedirs(scratch, exist_ok=True)
    files = {"stl-2M-triangles": (os.path.join(scratch, "grid.stl"), write_stl, 1000),
             "obj-1M-quads": (os.path.join(scratch, "grid.obj"), write_obj, 1000),
             "obj-small": (os.path.join(scratch, "small.obj"), write_obj, 20)}
    for name, (path, writer, n) in files.items():
        if not os.path.exists(path):
            writer(path, n)
        print("%-18s %s, %.1f MB" % (name, os.path.basename(path), os.path.getsize(path) / 1e6))
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    # Kelmo's settings folder is its working folder: a scratch one.
    home = os.path.join(scratch, "home")
    os.makedirs(home, exist_ok=True)
    env["HOME"] = home
    xvfb = None
    f3denv = dict(os.environ)
    if not args.no_f3d:
        xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        f3denv["DISPLAY"] = ":97"
    cases = []
    for name, (path, _, _) in files.items():
        cases.append((name, "kelmo", [kelmo, path, "--output", os.path.join(scratch, "k.png")], env))
        if args.before:
            cases.append((name, "before", [os.path.abspath(args.before), path, "--output",
                                           os.path.join(scratch, "b.png")], env))
        if not args.no_f3d:
            cases.append((name, "f3d", ["f3d", "--output=" + os.path.join(scratch, "f.png"),
                                        "--resolution=1920,1080", path], f3denv))
    times = {(c[0], c[1]): [] for c in cases}
    loads = []
    try:
        for c in cases:  # one warm-up each, so the files are in the page cache
            run(c[2], args.cpus, c[3])
        for r in range(args.rounds):
            loads.append(os.getloadavg()[0])
            order = cases[:]
            random.shuffle(order)
            for name, who, cmd, e in order:
                times[(name, who)].append(run(cmd, args.cpus, e))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)
    print("rounds %d, cpus %s, load average (1 min) at the rounds' starts: %s" %
          (args.rounds, args.cpus, " ".join("%.1f" % l for l in loads)))
    print("%-18s %-6s %8s %8s %8s" % ("file", "who", "q1 s", "median", "q3 s"))
    for (name, who), t in times.items():
        q1, med, q3 = quartiles(t)
        print("%-18s %-6s %8.3f %8.3f %8.3f" % (name, who, q1, med, q3))
    if not args.no_f3d:
        print("per-round ratio kelmo / f3d (q1 median q3), goal <= 0.5 for the big files:")
        for name in files:
            ratios = [k / f for k, f in zip(times[(name, "kelmo")], times[(name, "f3d")])]
            q1, med, q3 = quartiles(ratios)
            verdict = "met" if q3 <= 0.5 else ("not met" if q1 > 0.5 else "undecided (spread)")
            print("%-18s %.3f %.3f %.3f  %s" % (name, q1, med, q3, verdict))
    if args.before:
        print("per-round ratio kelmo / before (q1 median q3), goal <= 1.0 (not slower):")
        for name in files:
            ratios = [k / b for k, b in zip(times[(name, "kelmo")], times[(name, "before")])]
            q1, med, q3 = quartiles(ratios)
            verdict = "met" if q3 <= 1.0 else ("not met" if q1 > 1.0 else "undecided (spread)")
            print("%-18s %.3f %.3f %.3f  %s" % (name, q1, med, q3, verdict))


if __name__ == "__main__":
    main()
