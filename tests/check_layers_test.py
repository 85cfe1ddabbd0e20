#!/usr/bin/env python3
"""The link graph's visibility rules of check_layers, on a small made-up
graph: each planted fault is named, and the sound graph passes."""

import importlib.machinery
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
layers = importlib.machinery.SourceFileLoader(
    "check_layers", os.path.join(HERE, "check_layers")).load_module()

# meter: a reading, whose header names the protocol's codes; protocol:
# the codes; a program reading the meter.
FOLDERS = {"meter": "meter", "meter_protocol": "meter", "channels": "channels",
           "prog": "driver"}
SOURCES = {"meter": ["meter/meter.cpp"], "meter_protocol": ["meter/codes.cpp"],
           "channels": ["channels/inputs.cpp"], "prog": ["driver/main.cpp"]}
INCLUDES = {
    "meter/meter.cpp": ["meter/meter.h"],
    "meter/meter.h": ["meter/codes.h"],
    "meter/codes.cpp": ["meter/codes.h"],
    "channels/inputs.cpp": ["channels/inputs.h", "meter/meter.h"],
    "channels/inputs.h": [],
    "driver/main.cpp": ["channels/inputs.h", "meter/codes.h"],
}
SOUND = {"meter": ["meter_protocol"], "channels": ["meter"],
         "prog": ["channels", "meter_protocol"]}
SOUND_PUBLIC = {("meter", "meter_protocol")}


def complaints(edges, public):
    return layers.wrong_visibility(FOLDERS, SOURCES, edges, public, INCLUDES, {"prog"})


class Visibility(unittest.TestCase):
    def test_the_sound_graph_passes(self):
        self.assertEqual(complaints(SOUND, SOUND_PUBLIC), [])

    def test_each_planted_fault_is_named(self):
        cases = [
            ("a PUBLIC link that no header needs",
             SOUND, SOUND_PUBLIC | {("channels", "meter")},
             "channels links meter PUBLIC, but none of its headers needs it"),
            ("a header's library linked PRIVATE",
             SOUND, set(),
             "meter links meter_protocol PRIVATE, but one of its headers needs it"),
            ("a program that includes what it does not link",
             dict(SOUND, prog=["channels"]), SOUND_PUBLIC,
             "prog: driver/main.cpp includes meter/codes.h but prog links none of meter_protocol"),
        ]
        for name, edges, public, expected in cases:
            with self.subTest(name):
                self.assertIn(expected, complaints(edges, public))

    def test_a_program_links_as_it_likes(self):
        self.assertEqual(complaints(SOUND, SOUND_PUBLIC | {("prog", "channels")}), [])


if __name__ == "__main__":
    unittest.main()
