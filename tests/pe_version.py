"""Reads the version resource of a Windows program (PE32 or PE32+).

As a program: prints the resource of each file named as JSON, an object
with "file_version", "product_version" (from the fixed part, as a.b.c.d),
"translations" (language and code page pairs, as hex) and "strings" (one
object of name and value per string table, keyed by its language and code
page, for example "040904B0").
"""

import json
import struct
import sys

RT_VERSION = 16


class FormatError(Exception):
    pass


def _u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def _u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def _sections(data):
    """The resource directory's RVA and a function from RVA to file offset."""
    if data[:2] != b"MZ":
        raise FormatError("no MZ header")
    pe = _u32(data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise FormatError("no PE signature")
    coff = pe + 4
    section_count = _u16(data, coff + 2)
    optional_size = _u16(data, coff + 16)
    optional = coff + 20
    magic = _u16(data, optional)
    if magic == 0x10B:
        directories = optional + 96
    elif magic == 0x20B:
        directories = optional + 112
    else:
        raise FormatError("unknown optional header magic %#x" % magic)
    directory_count = _u32(data, directories - 4)
    if directory_count <= 2:
        raise FormatError("no resource directory entry")
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if resource_rva == 0 or resource_size == 0:
        raise FormatError("no resources")
    table = optional + optional_size
    sections = []
    for i in range(section_count):
        entry = table + 40 * i
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
            "<IIII", data, entry + 8)
        sections.append((virtual_address, max(virtual_size, raw_size), raw_offset))

    def offset_of(rva):
        for address, size, raw in sections:
            if address <= rva < address + size:
                return raw + rva - address
        raise FormatError("RVA %#x is in no section" % rva)

    return resource_rva, offset_of


def _directory_entries(data, base, offset):
    """(id or None for a named entry, is_directory, offset) of one directory."""
    named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
    entries = []
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
        ident = None if name & 0x80000000 else name
        entries.append((ident, bool(target & 0x80000000), target & 0x7FFFFFFF))
    return entries


def version_resources(data):
    """The bytes of each RT_VERSION resource, for every name and language."""
    resource_rva, offset_of = _sections(data)
    base = offset_of(resource_rva)
    found = []
    for ident, is_dir, offset in _directory_entries(data, base, 0):
        if ident != RT_VERSION or not is_dir:
            continue
        for _, name_is_dir, name_offset in _directory_entries(data, base, offset):
            if not name_is_dir:
                raise FormatError("version resource without a language level")
            for _, leaf_is_dir, leaf in _directory_entries(data, base, name_offset):
                if leaf_is_dir:
                    raise FormatError("version resource nested too deep")
                rva, size = struct.unpack_from("<II", data, base + leaf)
                start = offset_of(rva)
                found.append(data[start:start + size])
    return found


def _align(offset):
    return (offset + 3) & ~3


def _block(data, offset):
    """One node of the version tree: key, type, value bytes, children."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    if length < 6 or offset + length > len(data):
        raise FormatError("bad block length at %d" % offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while _u16(data, key_end) != 0:
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[value_start:value_start + value_bytes]
    children = []
    child = _align(value_start + value_bytes)
    while child < end:
        node = _block(data, child)
        children.append(node)
        child = _align(child + _u16(data, child))
    return key, kind, value, children


def _version_text(high, low):
    return "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)


def parse_version_info(resource):
    key, _, fixed, children = _block(resource, 0)
    if key != "VS_VERSION_INFO":
        raise FormatError("root block is %r" % key)
    if len(fixed) < 52 or _u32(fixed, 0) != 0xFEEF04BD:
        raise FormatError("no VS_FIXEDFILEINFO")
    result = {
        "file_version": _version_text(_u32(fixed, 8), _u32(fixed, 12)),
        "product_version": _version_text(_u32(fixed, 16), _u32(fixed, 20)),
        "translations": [],
        "strings": {},
    }
    for name, _, _, tables in children:
        if name == "StringFileInfo":
            for language, _, _, strings in tables:
                result["strings"][language] = {
                    string_key: value.decode("utf-16-le").rstrip("\0")
                    for string_key, _, value, _ in strings
                }
        elif name == "VarFileInfo":
            for var, _, value, _ in tables:
                if var == "Translation":
                    for i in range(0, len(value) - 3, 4):
                        language, code_page = struct.unpack_from("<HH", value, i)
                        result["translations"].append("%04X%04X" % (language, code_page))
    return result


def read_version_info(path):
    with open(path, "rb") as program:
        data = program.read()
    resources = version_resources(data)
    if len(resources) != 1:
        raise FormatError("%s: %d version resources" % (path, len(resources)))
    return parse_version_info(resources[0])


def main(paths):
    status = 0
    for path in paths:
        try:
            print(json.dumps(read_version_info(path), ensure_ascii=False, sort_keys=True))
        except (OSError, FormatError, struct.error) as error:
            print("pe_version: %s: %s" % (path, error), file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
