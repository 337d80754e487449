#!/usr/bin/env python3
"""The layer check (check-layers.py) on small trees of its own: what it lets through, and what it names."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check-layers.py")
LOW_HIGH = "low\nhigh\n"

# (what the case shows, files of src/ with their text, the layer list, exit code, lines the output holds)
CASES = [
    ("a higher layer includes a lower one",
     {"low/A.h": "", "high/B.cpp": '#include "low/A.h"\n'}, LOW_HIGH, 0,
     ["OK: 1 includes in 2 folders keep the layers"]),
    ("a lower layer includes a higher one",
     {"low/A.h": '// what A is\n#include "high/B.h"\n', "high/B.h": ""}, LOW_HIGH, 1,
     ['src/low/A.h:2: #include "high/B.h": low (line 1 of layers.txt) may not include high (line 2), '
      "a higher layer"]),
    ("the include that closes a circle",
     {"low/A.h": '#include "mid/M.h"\n', "mid/M.h": '#include "high/B.h"\n',
      "high/B.h": '#include "low/A.h"\n'},
     "low\nmid\nhigh\n", 1,
     ['src/low/A.h:1: #include "mid/M.h": low (line 1 of layers.txt) may not include mid (line 2), a higher '
      "layer; it closes the circle low -> mid -> high -> low",
      'src/mid/M.h:1: #include "high/B.h": mid (line 2 of layers.txt) may not include high (line 3), a '
      "higher layer; it closes the circle mid -> high -> low -> mid"]),
    ("an upward include the list allows",
     {"low/A.h": '#include "high/B.h"\n', "high/B.h": '#include "low/A.h"\n'},
     LOW_HIGH + "allow low -> high\n", 0,
     ["OK: 2 includes in 2 folders keep the layers"]),
    ("an allowed arrow no include needs",
     {"low/A.h": "", "high/B.h": ""}, LOW_HIGH + "allow low -> high\n", 1,
     ["layers.txt:3: allow low -> high: no include goes so any more; remove the line"]),
    ("an allowed arrow that goes down",
     {"low/A.h": "", "high/B.h": '#include "low/A.h"\n'}, LOW_HIGH + "allow high -> low\n", 1,
     ["layers.txt:3: allow high -> low: that arrow goes down, which needs no line"]),
    ("a folder the list misses",
     {"low/A.h": "", "high/B.h": "", "high/inner/C.cpp": ""}, LOW_HIGH, 1,
     ["src/high/inner/C.cpp: its folder high/inner is not in"]),
    ("a listed folder with no source",
     {"low/A.h": ""}, LOW_HIGH, 1, ["layers.txt:2: high holds no source file"]),
    ("an include of a file that is not there",
     {"low/A.h": '#include "low/Gone.h"\n'}, "low\n", 1,
     ['src/low/A.h:1: #include "low/Gone.h": no such file under src/ or beside it']),
    ("an include out of src/",
     {"low/A.h": '#include "../Outside.h"\n', "../Outside.h": ""}, "low\n", 1,
     ['src/low/A.h:1: #include "../Outside.h": reaches out of src/']),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for what, files, layers, code, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as scratch:
                root = pathlib.Path(scratch)
                for name, text in files.items():
                    (root / "src" / name).parent.mkdir(parents=True, exist_ok=True)
                    (root / "src" / name).write_text(text)
                (root / "layers.txt").write_text(layers)
                run = subprocess.run([sys.executable, str(CHECK), "src", "layers.txt"], cwd=root,
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)
                for line in expected:
                    self.assertIn(line, run.stdout)


if __name__ == "__main__":
    unittest.main()
