"""Every French text a person reads, as that person reads it: the French man
pages as man shows them, the lab guide, the Linux quick start, the channel
guide, the French help of the probe and the virtual meter and the probe's
French answers. One vocabulary throughout, and the French space before a
colon."""

import os
import re
import subprocess
import tempfile
import unittest

from harness import LINUX_BUILD, ROOT, SIM, TARGET, Meter

# (a word that crept in, the one the texts use)
AVOIDED = [
    ("bit de stop", "bit d'arrêt"),
    ("bits de stop", "bits d'arrêt"),
    ("erreur d'usage", "erreur d'utilisation"),
    ("maintien", "HOLD"),
    ("lecture correcte", "lecture plausible"),
    ("programme hôte", "programme de mesure"),
    ("octet de demande", "octet de requête"),
    ("nommée après", "donnée sur la ligne de son calibre"),
    ("la décode", "décode la réponse"),
    ("voie", "canal"),
    ("voies", "canaux"),
    ("journal de lectures", "relevé"),
]

# Names that end in a colon of their own: com1:, comN:, Com1:.
OWN_COLON = re.compile(r"\b[Cc]om(\d+|N)?:")


def run(*command, env=None):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=env, timeout=60)
    return done.stdout.decode("utf-8")


@unittest.skipUnless(TARGET == "linux", "the texts are the same in both builds")
class FrenchTexts(unittest.TestCase):
    def texts(self):
        texts = {}
        man = os.path.join(ROOT, "man", "fr")
        for name in sorted(os.listdir(man)):
            texts["man/fr/" + name] = run("man", "-l", os.path.join(man, name),
                                          env={"PATH": os.environ["PATH"], "MANWIDTH": "200",
                                               "LC_ALL": "C.UTF-8"})
        for name in ("LISEZMOI.txt", "premiers-pas.txt"):
            with open(os.path.join(ROOT, "packaging", name), encoding="utf-8") as file:
                texts["packaging/" + name] = file.read()
        probe = os.path.join(LINUX_BUILD, "tes2730-probe")
        texts["tes2730-probe --channels"] = run(probe, "--channels", "--lang", "fr")
        texts["tes2730-probe --help"] = run(probe, "--help", "--lang", "fr")
        texts["tes2730-sim --help"] = run(SIM, "--help", "--lang", "fr")
        workdir = tempfile.mkdtemp(prefix="tes2730-fr-")
        link = os.path.join(workdir, "com1")
        for options in (("--range", "1", "--display", "1.234"), ("--silent",),
                        ("--range", "0xFF", "--display", "1")):
            meter = Meter(link, *options)
            for mode in ((), ("--brief",)):
                texts["tes2730-probe %s on %s" % (" ".join(mode), " ".join(options))] = run(
                    probe, *mode, "--port", link, "--lang", "fr")
            meter.stop()
        os.rmdir(workdir)
        return texts

    def test_one_vocabulary_and_the_french_colon(self):
        for where, text in self.texts().items():
            with self.subTest(where=where):
                self.assertGreater(len(text), 40, text)
                for avoided, used in AVOIDED:
                    # Whole words: "voie" is no fault inside "envoie".
                    self.assertIsNone(re.search(r"\b%s\b" % re.escape(avoided), text.lower()),
                                      "%r: say %r" % (avoided, used))
                prose = OWN_COLON.sub("", text)
                self.assertIsNone(re.search(r"[^\s\d]:(\s|$)", prose, re.M),
                                  re.search(r".*[^\s\d]:(\s|$).*", prose, re.M))

    def test_the_channel_guide_writes_its_numbers_with_a_comma(self):
        text = run(os.path.join(LINUX_BUILD, "tes2730-probe"), "--channels", "--lang", "fr")
        self.assertIn("273,15", text)
        self.assertIsNone(re.search(r".*\d\.\d.*", text))

    def test_man_pages_never_break_before_the_french_punctuation(self):
        # The space before ; : ! ? and inside « » holds at every width a
        # terminal may have.
        man = os.path.join(ROOT, "man", "fr")
        for name in sorted(os.listdir(man)):
            for width in range(50, 201, 10):
                with self.subTest(page=name, width=width):
                    shown = run("man", "-l", os.path.join(man, name),
                                env={"PATH": os.environ["PATH"], "MANWIDTH": str(width),
                                     "LC_ALL": "C.UTF-8"})
                    self.assertIsNone(re.search(r"^\s*[;:!?»]", shown, re.M),
                                      re.search(r"^\s*[;:!?»].*", shown, re.M))
                    self.assertIsNone(re.search(r"«\S|\S»", shown))


if __name__ == "__main__":
    unittest.main()
