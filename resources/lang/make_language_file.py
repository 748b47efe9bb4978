#!/usr/bin/env python3
"""Writes English.lng, the program's English language file, from English.txt: UTF-16LE with the
byte order mark FF FE and CR LF line ends, as the program reads it."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(HERE, 'English.txt'), encoding='utf-8') as source:
    lines = source.read().splitlines()
with open(os.path.join(HERE, 'English.lng'), 'wb') as out:
    out.write(b'\xff\xfe' + '\r\n'.join(lines).encode('utf-16-le') + '\r\n'.encode('utf-16-le'))
