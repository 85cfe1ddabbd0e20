"""tes2730-sim --replay: a reading log played back answers a watch with
the log's own rows, values and statuses, failed rows included."""

import csv
import io
import os

from harness import SIM, Meter
from test_watch_log import LogTest

# The afternoon to play back: each meter answers the watch's readings
# (one per row) as it is made, one after the other on the same log.
AFTERNOON = (
    (3, ("--range", "1", "--display", "1.000", "--display", "1.500", "--display", "1.200")),
    (1, ("--silent",)),
    (1, ("--range", "1", "--display", "1.234", "--cut", "2")),
    (1, ("--range", "0xFF", "--display", "0")),  # HOLD
    (1, ("--range", "1", "--display", "1.234", "--delay", "1500")),
    (1, ("--range", "3", "--display", "-12.34")),
)
# What a replay gives back: all but the time and the port.
KEPT = slice(2, None)


class Replay(LogTest):
    def watch(self, path, count):
        done = self.probe.run("--watch", "--port", self.probe.names[1], "--interval", "0.3",
                              "--count", str(count), "--csv", self.name_of(path))
        self.assertIn(done.returncode, (0, 3), done)
        return done

    def rows(self, path):
        with open(path, encoding="utf-8", newline="") as file:
            return [row[KEPT] for row in list(csv.reader(file))[1:]]

    def test_a_replayed_log_gives_back_its_own_rows(self):
        original = os.path.join(self.scratch, "afternoon.csv")
        for count, options in AFTERNOON:
            meter = self.meter(1, *options)
            self.watch(original, count)
            meter.stop()
        logged = self.rows(original)
        self.assertEqual(len(logged), sum(count for count, _ in AFTERNOON))
        self.assertEqual([row[-1] for row in logged],
                         ["ok"] * 3 + ["no_reply", "short", "hold", "late", "ok"])
        replayed = os.path.join(self.scratch, "replayed.csv")
        meter = self.meter(1, "--replay", original)
        done = self.watch(replayed, len(logged))
        self.assertEqual(self.rows(replayed), logged, done.stdout.decode())
        # One row for each reading's open, whatever its requests.
        self.assertGreaterEqual(len(meter.events("request")), len(logged))
