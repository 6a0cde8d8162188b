#!/usr/bin/env python3
"""Writes a note with COUNT items made by repeating the items of a note.

    bench/repeat_items.py SOURCE.xml COUNT OUT.xml

The items of SOURCE are copied in turn and renumbered (nItem 1..COUNT); the
rest of the note is kept as it is. Used for whole-process timings of long
notes (for example 990 items, the most a note may carry)."""
import re
import sys


def main():
    source, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    text = open(source, encoding="utf-8").read()
    items = re.findall(r"<det nItem=\"\d+\">.*?</det>", text, re.S)
    if not items:
        sys.exit(f"{source}: no items")
    first = text.index(items[0])
    last = text.index(items[-1]) + len(items[-1])
    repeated = [re.sub(r"nItem=\"\d+\"", f'nItem="{i + 1}"', items[i % len(items)], count=1)
                for i in range(count)]
    with open(out, "w", encoding="utf-8") as f:
        f.write(text[:first] + "".join(repeated) + text[last:])


if __name__ == "__main__":
    main()
