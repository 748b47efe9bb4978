#!/usr/bin/env python3
"""Writes the program's English language file from English.txt: UTF-16LE with the byte order
mark FF FE and CR LF line ends, as the program reads it.

    make_language_file.py [SOURCE OUTPUT]

Without arguments it makes English.lng beside this script from English.txt there."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

if len(sys.argv) == 3:
    source_path, output_path = sys.argv[1], sys.argv[2]
elif len(sys.argv) == 1:
    source_path = os.path.join(HERE, 'English.txt')
    output_path = os.path.join(HERE, 'English.lng')
else:
    sys.exit('usage: make_language_file.py [SOURCE OUTPUT]')

with open(source_path, encoding='utf-8') as source:
    lines = source.read().splitlines()
with open(output_path, 'wb') as out:
    out.write(b'\xff\xfe' + '\r\n'.join(lines).encode('utf-16-le') + '\r\n'.encode('utf-16-le'))
