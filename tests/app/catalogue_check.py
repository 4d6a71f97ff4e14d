#!/usr/bin/python3
"""Compares the extracted template with a translated catalogue.

usage: catalogue_check.py TEMPLATE.pot CATALOGUE.po

Fails when a text of the template has no translation in the catalogue (missing, empty or
marked fuzzy), or when the catalogue still translates a text that the program no longer has.
"""

import ast
import sys


def read_entries(path):
    """The entries of a PO file: {(context, msgid): (msgstr texts, fuzzy)}; obsolete ones skipped."""
    entries = {}
    fields, current, fuzzy = {}, None, False

    def finish():
        nonlocal fields, current, fuzzy
        if 'msgid' in fields:
            key = (fields.get('msgctxt'), fields['msgid'])
            if key in entries:
                raise ValueError('%s: "%s" appears twice' % (path, fields['msgid']))
            translations = [v for k, v in fields.items() if k.startswith('msgstr')]
            entries[key] = (translations, fuzzy)
        fields, current, fuzzy = {}, None, False

    with open(path, encoding='utf-8') as po:
        for number, raw in enumerate(po, 1):
            line = raw.strip()
            if not line or line.startswith('#~'):
                if not line:
                    finish()
                continue
            if line.startswith('#'):
                if line.startswith('#,') and 'fuzzy' in line:
                    if 'msgid' in fields:
                        finish()
                    fuzzy = True
                continue
            if line.startswith('"'):
                if current is None:
                    raise ValueError('%s:%d: a text piece outside an entry' % (path, number))
                fields[current] += ast.literal_eval(line)
                continue
            keyword, _, text = line.partition(' ')
            if keyword == 'msgid' and 'msgid' in fields:
                finish()
            if not text.startswith('"'):
                raise ValueError('%s:%d: cannot read "%s"' % (path, number, line))
            current = keyword
            fields[current] = ast.literal_eval(text)
    finish()
    entries.pop((None, ''), None)  # the header
    return entries


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    template, catalogue = read_entries(argv[1]), read_entries(argv[2])
    untranslated = [key for key in template
                    if key not in catalogue or catalogue[key][1] or
                    not all(catalogue[key][0]) or not catalogue[key][0]]
    stale = [key for key in catalogue if key not in template]
    for context, text in untranslated:
        print('untranslated: "%s"%s' % (text, ' (context %s)' % context if context else ''))
    for context, text in stale:
        print('stale (no longer in the program): "%s"' % text)
    print('%d texts in the template, %d untranslated, %d stale in %s' % (
        len(template), len(untranslated), len(stale), argv[2]))
    return 1 if untranslated or stale else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
