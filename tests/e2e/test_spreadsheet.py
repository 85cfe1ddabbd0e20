"""The reading log in a real spreadsheet: LibreOffice Calc, headless, in a
French locale, opens each form of the log the way a user does. The
spreadsheet form as a double-click opens it: ';' between fields, the
language's decimal comma, the character set left to the file (its
byte-order mark). The default form with the import settings the guides
give: UTF-8, comma, English numbers."""

import csv
import io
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
# Its CSV export options for File > Save in the same form: separator,
# quote, UTF-8, first line.
SAVE_SPREADSHEET = "59,34,76,1,,1036"
SAVE_DEFAULT = "44,34,76,1,,1033"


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

    def soffice(self, path, options, to, outdir):
        profile = os.path.join(self.scratch, "profile")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.scratch,
               "LANG": "fr_FR.UTF-8", "LC_ALL": "fr_FR.UTF-8"}
        done = subprocess.run([SOFFICE, "-env:UserInstallation=file://" + profile, "--headless",
                               "--infilter=" + options, "--convert-to", to,
                               "--outdir", outdir, path],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                              timeout=180)
        made = os.path.join(outdir, os.path.splitext(os.path.basename(path))[0] + "."
                            + to.split(":")[0])
        self.assertTrue(os.path.exists(made), done.stdout)
        return made

    def convert(self, path, options):
        return cells(self.soffice(path, options, "fods", self.scratch))

    def save_back(self, path, options, export):
        """The log opened and saved in the same form, as File > Save does."""
        saved = os.path.join(self.scratch, "saved")
        os.makedirs(saved, exist_ok=True)
        made = self.soffice(path, options, 'csv:Text - txt - csv (StarCalc):' + export, saved)
        shutil.move(made, path)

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

    def test_a_log_saved_back_by_the_spreadsheet_takes_the_next_readings_in_its_own_form(self):
        for name, args, options, export, separator in (
                ("tableur.csv", ("--csv-format", "tableur"), DOUBLE_CLICK, SAVE_SPREADSHEET, ";"),
                ("rfc4180.csv", (), DEFAULT_IMPORT, SAVE_DEFAULT, ",")):
            with self.subTest(form=name):
                path = self.log(name, *args)
                self.save_back(path, options, export)
                with open(path, "rb") as file:
                    saved = file.read()
                # What comes back: no byte-order mark, LF alone.
                self.assertFalse(saved.startswith(b"\xef\xbb\xbf"), saved[:40])
                self.assertNotIn(b"\r", saved)
                # The next day's watch, from an English account.
                meter = self.meter(1, "--range", "0x42", "--display", "21.5")
                done = self.watch(path, "--lang", "en", *args)
                self.assertEqual(done.returncode, 0, done)
                meter.stop()
                self.assertIn("is a log in French", done.stderr.decode("utf-8"))
                with open(path, "rb") as file:
                    data = file.read()
                self.assertTrue(data.startswith(saved), data)
                self.assertNotIn(b"\r", data)
                rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline=""),
                                       delimiter=separator))
                self.assertEqual(len(rows), 4, rows)
                self.assertEqual(rows[-1][4:], ["température, calibre 200 °C",
                                                "21,5" if args else "21.5", "°C", "ok"])
                # And the spreadsheet reads the new row as a row of its own.
                new = self.convert(path, options)[-1]
                self.assertEqual(new[4], ("string", None, "température, calibre 200 °C"))
                self.assertEqual(new[5][:2], ("float", "21.5"))
                self.assertEqual(new[7][2], "ok")

    def test_a_log_cut_inside_a_quoted_field_opens_with_the_next_reading_on_its_own_row(self):
        path = self.log("cut.csv")
        with open(path, "rb") as file:
            data = file.read()
        # The last row cut inside its range's words, as a power cut leaves it.
        cut = data.rindex(b'"temp') + 8
        with open(path, "wb") as file:
            file.write(data[:cut])
        meter = self.meter(1, "--range", "0x42", "--display", "21.5")
        done = self.watch(path, "--lang", "fr")
        self.assertEqual(done.returncode, 0, done)
        meter.stop()
        rows = self.convert(path, DEFAULT_IMPORT)
        self.assertEqual(len(rows), 4, rows)
        self.assertEqual(rows[2][4][2], "tempér")
        self.assertEqual(rows[3][4], ("string", None, "température, calibre 200 °C"))
        self.assertEqual(rows[3][5][:2], ("float", "21.5"))
        self.assertEqual(rows[3][7][2], "ok")
        self.assertIn("un guillemet ferme le champ", done.stderr.decode("utf-8"))


if __name__ == "__main__":
    unittest.main()
