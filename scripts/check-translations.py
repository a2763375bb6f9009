#!/usr/bin/env python3
"""Fails when the Russian translation lags behind the program's texts.

Runs scripts/update-translations.sh on a temporary copy of the .ts (the file in
the tree is left alone), keeping vanished texts, then lists every text that is
new or unfinished, has an empty translation, or is no longer in the sources.
Fix: run scripts/update-translations.sh and translate the listed entries.

It also lists every Russian text, of the .ts and of the desktop entry, that
names hosts or services with the other pair of words: the program says
"хост" and "сервис" throughout, as Nagios users in Russian do.

    scripts/check-translations.py [--lupdate PATH] [TS_FILE]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DESKTOP_ENTRY = os.path.join(ROOT, 'resources/wardlet.desktop')
# "узел"/"служба" in any case form, which the program does not use.
OTHER_TERMS = re.compile(r'\b(узел|узл|служб)', re.IGNORECASE)


def problems(ts_path):
    found = []
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source')
            translation = message.find('translation')
            kind = translation.get('type') if translation is not None else 'missing'
            if kind in ('vanished', 'obsolete'):
                found.append(('obsolete', name, source))
            elif kind == 'unfinished' or translation is None:
                found.append(('untranslated', name, source))
            else:
                forms = translation.findall('numerusform') or [translation]
                if any(not (f.text or '').strip() for f in forms):
                    found.append(('empty', name, source))
                elif any(OTHER_TERMS.search(f.text) for f in forms):
                    found.append(('wording', name, source))
    return found


def desktop_problems(path):
    with open(path, encoding='utf-8') as entry:
        return [('wording', 'desktop entry', line.strip()) for line in entry
                if '[ru]=' in line and OTHER_TERMS.search(line)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lupdate')
    parser.add_argument('ts', nargs='?', default=os.path.join(ROOT, 'resources/translators/WardletLang_ru.ts'))
    args = parser.parse_args()

    env = dict(os.environ, KEEP_OBSOLETE='1')
    if args.lupdate:
        env['LUPDATE'] = args.lupdate
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, os.path.basename(args.ts))
        shutil.copyfile(args.ts, copy)
        subprocess.run([os.path.join(ROOT, 'scripts/update-translations.sh'), copy], env=env, check=True)
        found = problems(copy) + desktop_problems(DESKTOP_ENTRY)

    for kind, context, source in found:
        print('%s: [%s] %r' % (kind, context, source))
    if found:
        print('%d text(s) need work in %s: run scripts/update-translations.sh and translate them.'
              % (len(found), os.path.relpath(args.ts, ROOT)))
        return 1
    print('translation complete')
    return 0


if __name__ == '__main__':
    sys.exit(main())
