#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into tests/fuzz/corpus from real chunks and presets.

    make-seeds.py HOST_TOOL PLUGIN

state:  chunks the plug-in itself saves for a few factory programs (through the host tool), one of
        them with a controller map added;
xml:    documents as preset files and banks hold them (mode byte 0, then the text): a saved program,
        three factory programs as a bank of version 1.6, an old version 1.0 document and a program
        with five envelope points; and two attribute-piece inputs (odd mode byte, see
        ProgramXmlFuzzer.cpp) that set every stored attribute;
preset: files as the load button reads them: the saved program, the three-program bank and the
        five-point program above without their mode byte, the same program in UTF-16 with a byte
        order mark, and one in an 8-bit code page (not UTF-8);
stream: short host sessions (see BlockStreamFuzzer.cpp for the byte code): a note, wild parameter
        values, program changes with rate switches, and a MIDI mix with system exclusive.
"""
import os
import re
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
corpus = os.path.join(here, "corpus")


def write(kind, name, data):
    os.makedirs(os.path.join(corpus, kind), exist_ok=True)
    with open(os.path.join(corpus, kind, name), "wb") as f:
        f.write(data)


def wrap(xml):
    body = xml.encode("utf-8")
    return struct.pack("<II", 0x21324356, len(body)) + body + b"\0"


def unwrap(chunk):
    (length,) = struct.unpack("<I", chunk[4:8])
    return chunk[8 : 8 + length].decode("utf-8")


def state_seeds(host, plugin):
    texts = {}
    for program in (0, 12, 57, 130, 201, 255):
        path = os.path.join(corpus, "state", "program-%d.chunk" % program)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([host, "state", plugin, "--save", path, "--program", str(program)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        texts[program] = unwrap(open(path, "rb").read())
    mapped = texts[57].replace("<midimap/>", "").replace(
        "</zem>", '<midimap><map param="3" controllernumber="74"/><map param="4" controllernumber="71"/>'
        '<map param="91" controllernumber="1"/></midimap></zem>')
    write("state", "program-57-with-map.chunk", wrap(mapped))
    return texts


def xml_seeds(texts):
    write("xml", "preset-program-12.xml", b"\0" + texts[12].replace("><", ">\r\n<").encode("utf-8"))
    bank = open(os.path.join(root, "resources", "FactoryBank.xml"), encoding="utf-8").read()
    programs = re.findall(r"<program .*?</program>|<program [^>]*/>", bank, re.S)[:3]
    write("xml", "bank-three-programs.xml",
          b"\0" + ('<zem curprogram="2" version="1.6"><programs>%s</programs></zem>' % "".join(programs)).encode())
    write("xml", "version-1.0.xml", b"\0" + b'<ZEM version="1.0"><programs><program programname="Old" '
          b'osc2waveform="0.5" voices="6" filtertype="5" portamentomode="2"/></programs></ZEM>')
    points = "".join(
        '<splinePoint isStartPoint="%d" isEndPoint="%d" centerPointX="%g" centerPointY="%g" controlPointLeftX="%g" '
        'controlPointLeftY="0.5" controlPointRightX="%g" controlPointRightY="0.5"/>'
        % (i == 0, i == 4, i / 4, (i % 2) * 0.8 + 0.1, max(0, i / 4 - 0.1), min(1, i / 4 + 0.1)) for i in range(5))
    write("xml", "five-points.xml", b"\0" + ('<zem version="1.7"><programs><program programname="Points">'
                                             '<splinePoints>%s</splinePoints></program></programs><midimap>'
                                             '<map param="3" controllernumber="74"/></midimap></zem>' % points).encode())
    pieces = [bytes([i]) + b"0.5" for i in range(86)] + [bytes([90]) + b"Pieces"]
    pieces += [bytes([94 + k]) + v for k, v in enumerate([b"1", b"0", b"0.2", b"0.7", b"0.1", b"0.6", b"0.3", b"0.8"])]
    write("xml", "pieces-version-1.7.bin", bytes([0x0B, 5]) + b"\0".join(pieces))
    write("xml", "pieces-version-1.0-two.bin", bytes([0x81, 0]) + b"\0".join(pieces[:40]))


def preset_seeds():
    for name in ("preset-program-12", "bank-three-programs", "five-points"):
        data = open(os.path.join(corpus, "xml", name + ".xml"), "rb").read()[1:]
        write("preset", name + ".quorvelinepreset", data)
    text = open(os.path.join(corpus, "xml", "preset-program-12.xml"), "rb").read()[1:].decode("utf-8")
    write("preset", "utf16-program-12.quorvelinepreset", b"\xff\xfe" + text.encode("utf-16-le"))
    write("preset", "latin1-name.quorvelinepreset", text.replace('programname="', 'programname="Caf\u00e9 ')
          .encode("latin-1", "replace"))


def session(rate_index, *ops):
    return bytes([rate_index]) + b"".join(ops)


def block(frames):
    return bytes([0]) + struct.pack("<H", frames)


def midi(position, status, data1, data2):
    return bytes([1]) + struct.pack("<H", position) + bytes([status, data1, data2])


def parameter(index, value_bits):
    return bytes([3, index]) + struct.pack("<I", value_bits)


def stream_seeds():
    write("stream", "one-note.bin", session(3, midi(0, 0x90, 60, 100), block(512), block(512), block(512),
                                            midi(100, 0x80, 60, 0), block(512), block(1024)))
    wild = [0x7FC00000, 0xFFC00000, 0x7F800000, 0xFF800000, 0x7149F2CA, 0xF149F2CA, 0x00000001, 0x3F000000]
    ops = [midi(0, 0x90, 48, 127), midi(0, 0x90, 55, 90)]
    for k in range(16):
        ops.append(parameter((k * 11) % 92, wild[k % 8]))
        ops.append(block(256))
    write("stream", "wild-values.bin", session(4, *ops))
    ops = []
    for k in range(8):
        ops += [bytes([4, k * 29]), midi(0, 0x90, 40 + k * 3, 100), block(300 + k * 50),
                bytes([6, (k * 3) | (0x80 if k % 2 else 0)]), block(200)]
    write("stream", "programs-and-rates.bin", session(9, *ops))
    sysex = bytes([5, 8, 0x33]) + struct.pack("<H", 20)
    write("stream", "midi-mix.bin", session(
        3, midi(0, 0x90, 64, 100), midi(5, 0xE0, 0, 127), midi(9, 0xB0, 74, 30), bytes([2, 0xFC, 40]), sysex,
        bytes([7, 1]), midi(30, 0xB0, 123, 0), block(2048), midi(0, 0xE0, 0, 64), block(64), block(0), block(8192)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    xml_seeds(state_seeds(sys.argv[1], sys.argv[2]))
    preset_seeds()
    stream_seeds()
