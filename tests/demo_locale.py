#!/usr/bin/env python3
"""scripts/demo in a French locale set the usual way (LANG, no LC_ALL): the
Windows build under Wine answers in the same locale as the Linux build, so
both write the decimal comma.

demo_locale.py: runs scripts/demo of this checkout and exits 1 when a
reading line of the two builds differs or has a decimal point."""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

env = {key: value for key, value in os.environ.items()
       if not key.startswith("LC_") and key != "LANG"}
env["LANG"] = "fr_FR.UTF-8"
done = subprocess.run([os.path.join(ROOT, "scripts", "demo")], stdout=subprocess.PIPE,
                      stderr=subprocess.STDOUT, env=env, timeout=900)
text = done.stdout.decode("utf-8", "replace")
if done.returncode != 0:
    sys.exit("scripts/demo failed (%d):\n%s" % (done.returncode, text))
# "  ead 2    linux: 293,149999999999977" then "           win32: ...".
pairs = re.findall(r"^  (\S+ \d) +linux: (.*)\n +win32: (.*)$", text, re.M)
reals = [(words, linux, win32) for words, linux, win32 in pairs
         if words.startswith(("ead", "stdeas")) and linux != "777"]
if len(reals) < 3:
    sys.exit("scripts/demo showed too few real readings:\n" + text)
wrong = [pair for pair in reals if pair[1] != pair[2] or "." in pair[1]]
if not any("," in linux for _, linux, _ in reals):
    sys.exit("scripts/demo showed no reading with a decimal comma:\n" + text)
for words, linux, win32 in wrong:
    print("%s: linux %s, win32 %s" % (words, linux, win32))
print("%d real readings, %d differ or have a decimal point" % (len(reals), len(wrong)))
sys.exit(1 if wrong else 0)
