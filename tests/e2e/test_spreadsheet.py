"""The reading log in a real spreadsheet: LibreOffice Calc, headless, in a
French locale, opens each form of the log the way a user does. The
spreadsheet form as a double-click opens it: ';' between fields, the
language's decimal comma, the character set left to the file (its
byte-order mark). The default form with the import settings the guides
give: UTF-8, comma, English numbers."""

import os
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ET
from datetime import datetime

from test_watch_log import LogTest

SOFFICE = shutil.which("soffice")
TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
# LibreOffice's CSV import options: separator, quote, character set (empty:
# as the file says), first line, column types, language.
DOUBLE_CLICK = "CSV:59,34,,1,,1036"
DEFAULT_IMPORT = "CSV:44,34,76,1,,1033"


def cells(fods):
    """Each row's cells as (type, value, text): type "float", "date" or
    "string", None for an empty cell."""
    rows = []
    for row in ET.parse(fods).iter(TABLE + "table-row"):
        found = []
        for cell in row.iter(TABLE + "table-cell"):
            repeat = int(cell.get(TABLE + "number-columns-repeated", "1"))
            kind = cell.get(OFFICE + "value-type")
            value = cell.get(OFFICE + "value") or cell.get(OFFICE + "date-value")
            found += [(kind, value, "".join(cell.itertext()).strip())] * min(repeat, 8)
        rows.append(found[:8])
    return [row for row in rows if any(kind for kind, _, _ in row)]


@unittest.skipUnless(SOFFICE, "needs LibreOffice Calc (libreoffice-calc-nogui)")
class InASpreadsheet(LogTest):
    def log(self, name, *args):
        """A failed reading (the meter on HOLD), then a good one, in French."""
        path = os.path.join(self.scratch, name)
        for display, status in ((("--range", "0xFF", "--display", "1"), 3),
                                (("--range", "0x42", "--display", "-20.5"), 0)):
            meter = self.meter(1, *display)
            done = self.watch(path, "--lang", "fr", *args)
            self.assertEqual(done.returncode, status, done)
            meter.stop()
        return path

    def convert(self, path, options):
        profile = os.path.join(self.scratch, "profile")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.scratch,
               "LANG": "fr_FR.UTF-8", "LC_ALL": "fr_FR.UTF-8"}
        done = subprocess.run([SOFFICE, "-env:UserInstallation=file://" + profile, "--headless",
                               "--infilter=" + options, "--convert-to", "fods",
                               "--outdir", self.scratch, path],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                              timeout=180)
        fods = os.path.splitext(path)[0] + ".fods"
        self.assertTrue(os.path.exists(fods), done.stdout)
        return cells(fods)

    def check_readings(self, rows, time_kind):
        header, failed, good = rows
        self.assertEqual([text for _, _, text in header],
                         ["time", "port", "reply", "range_code", "range", "value", "unit",
                          "status"])
        self.assertEqual(failed[7][2], "hold")
        self.assertIsNone(failed[5][0])
        self.assertEqual(good[3][:2], ("float", "66"))
        self.assertEqual(good[4], ("string", None, "température, calibre 200 °C"))
        self.assertEqual(good[5][:2], ("float", "-20.5"))
        self.assertEqual(good[6], ("string", None, "°C"))
        self.assertEqual(good[7][2], "ok")
        for row in (failed, good):
            self.assertEqual(row[0][0], time_kind, row)
        return good

    def test_both_forms_open_with_numbers_and_accents_and_the_spreadsheet_form_with_dates(self):
        sheet = self.log("tableur.csv", "--csv-format", "tableur")
        with open(sheet, "rb") as file:
            data = file.read()
        self.assertTrue(data.startswith(b"\xef\xbb\xbftime;port;"), data[:40])
        rows = self.convert(sheet, DOUBLE_CLICK)
        good = self.check_readings(rows, "date")
        # The date-time is the one written, to the hundredth LibreOffice keeps.
        written = datetime.strptime(data.decode("utf-8-sig").splitlines()[2].split(";")[0],
                                    "%Y-%m-%d %H:%M:%S,%f")
        read = datetime.fromisoformat(good[0][1])
        self.assertLess(abs((read - written).total_seconds()), 0.01, (good[0], written))

        plain = self.log("rfc4180.csv")
        rows = self.convert(plain, DEFAULT_IMPORT)
        # The default form is for programs: its ISO 8601 time with the UTC
        # offset stays text.
        good = self.check_readings(rows, "string")
        datetime.fromisoformat(good[0][2])


if __name__ == "__main__":
    unittest.main()
