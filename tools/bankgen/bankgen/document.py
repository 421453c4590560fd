"""The bank as text: a version 1.6 document, one program element per line so that diffs read well."""
import struct


def _f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def fmt(value):
    """The shortest decimal that the plug-in reads back to the same single-precision value."""
    target = _f32(float(value))
    for digits in range(1, 10):
        text = f"{float(value):.{digits}g}"
        if _f32(float(text)) == target:
            break
    if "e" in text:
        text = f"{float(text):.12f}".rstrip("0").rstrip(".")
    return text


def escape(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


POINT_ORDER = ["isStartPoint", "isEndPoint", "centerPointX", "centerPointY", "controlPointLeftX",
               "controlPointLeftY", "controlPointRightX", "controlPointRightY"]


def program_xml(program, attribute_order):
    attributes = " ".join(f'{key}="{fmt(program.values[key])}"' for key in attribute_order)
    points = "".join(
        "<splinePoint " + " ".join(
            f'{k}="{p[k]}"' if k.startswith("is") else f'{k}="{fmt(p[k])}"' for k in POINT_ORDER) + "/>"
        for p in program.points)
    return (f'<program programname="{escape(program.name)}" {attributes}>'
            f"<splinePoints>{points}</splinePoints></program>")


def bank_xml(programs, attribute_order):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<zem curprogram="0" version="1.6">', "<programs>"]
    lines += [program_xml(p, attribute_order) for p in programs]
    lines += ["</programs>", "</zem>"]
    return "\n".join(lines) + "\n"
