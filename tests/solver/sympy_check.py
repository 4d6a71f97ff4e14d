#!/usr/bin/python3
"""Compares the solver's results with SymPy's solutions of the same systems.

usage: sympy_check.py DRIVER CORPUS          check every block of the corpus
       sympy_check.py --sympy-only CORPUS    only let SymPy solve the corpus (for timing)

The driver runs the elimination for each block. Our readable results are turned into SymPy
expressions (labels as symbols, our operators, number suffixes and function names) and
compared as mathematics at random values of the kept labels: every root we return must be a
root SymPy finds, and for blocks marked "all" every real root SymPy finds must be ours.
"""

import random
import re
import subprocess
import sys

import sympy

SUFFIX = {'p': 'e-12', 'n': 'e-9', 'u': 'e-6', '\u00b5': 'e-6', 'm': 'e-3', 'K': 'e3', 'k': 'e3',
          'M': 'e6', 'G': 'e9', 'T': 'e12'}

FUNCTIONS = {
    'sin': sympy.sin, 'cos': sympy.cos, 'tan': sympy.tan, 'asin': sympy.asin, 'acos': sympy.acos,
    'atan': sympy.atan, 'sinh': sympy.sinh, 'cosh': sympy.cosh, 'tanh': sympy.tanh,
    'arsinh': sympy.asinh, 'arcosh': sympy.acosh, 'artanh': sympy.atanh, 'exp': sympy.exp,
    'ln': sympy.log, 'sqrt': sympy.sqrt, 'sqt': sympy.sqrt, 'sqr': lambda e: e ** 2, 'abs': sympy.Abs,
}


def read_corpus(path):
    blocks = []
    current = None
    with open(path, encoding='utf-8') as corpus:
        for line in corpus:
            line = line.rstrip('\n')
            if line.startswith('#'):
                continue
            if not line.strip():
                current = None
                continue
            if line.startswith('solve '):
                words = line.split()
                current = {'label': words[1], 'keep': words[3], 'roots': words[5], 'equations': []}
                blocks.append(current)
            elif current is not None:
                current['equations'].append(line)
    return blocks


def label_symbol(name):
    return 'L_' + re.sub(r'[^A-Za-z0-9]', lambda m: '_%x_' % ord(m.group(0)), name)


def to_sympy(text, symbols):
    """Our readable text as a SymPy expression; labels become symbols of the map."""
    def label(match):
        name = label_symbol(match.group(1))
        symbols.setdefault(name, sympy.Symbol(name))
        return name
    text = re.sub(r'\[([^\]]*)\]', label, text)

    def number(match):
        mantissa, exponent, suffix = match.group(1), match.group(2) or '', match.group(3) or ''
        if exponent:
            mantissa += 'e' + exponent[1:]
        if suffix:
            mantissa += SUFFIX[suffix]
        return 'Rational("%s")' % mantissa
    text = re.sub(r'(?<![A-Za-z_0-9.])(\d+(?:\.\d*)?)(E[+-]?\d+)?([pnu\u00b5mKkMGT](?![A-Za-z_0-9(]))?', number, text)
    text = re.sub(r'([A-Za-z]+)\s*\(', lambda m: (m.group(1).lower() if m.group(1).lower() in FUNCTIONS
                                                 else m.group(1)) + '(', text)
    text = text.replace('\\', '/').replace('^', '**')
    names = dict(symbols)
    names.update(FUNCTIONS)
    names['Rational'] = lambda s: sympy.Rational(s)
    return sympy.sympify(text, locals=names)


def run_driver(driver, block):
    result = subprocess.run([driver, '--label', block['label'], '--keep', block['keep'], '--eliminate'],
                            input='\n'.join(block['equations']) + '\n', capture_output=True, text=True,
                            timeout=60)
    section, lines = None, {}
    for line in result.stdout.splitlines():
        if line.startswith('[') and line.endswith(']') and '=' not in line:
            section = line[1:-1]
            lines[section] = []
        elif section:
            lines[section].append(line)
    return lines


def parse_equation(line):
    line = line[2:] if line[:2] in ('* ', '  ') else line
    depth = 0
    for i, c in enumerate(line):
        if c in '([':
            depth += 1
        elif c in ')]':
            depth -= 1
        elif c == '=' and depth == 0:
            return line[:i].strip(), line[i + 1:].strip()
    return line, ''


def sympy_roots(block, symbols):
    unknowns = set()
    equations = []
    for line in block['equations']:
        left, right = parse_equation(line)
        equation = sympy.Eq(to_sympy(left, symbols), to_sympy(right, symbols))
        equations.append(equation)
        unknowns |= equation.free_symbols
    kept = {label_symbol(k) for k in block['keep'].split(';')}
    unknowns = sorted((s for s in unknowns if s.name not in kept), key=lambda s: s.name)
    solutions = sympy.solve(equations, unknowns, dict=True)
    target = symbols[label_symbol(block['label'])]
    return [s[target] for s in solutions if target in s]


def values_at(expressions, point):
    values = []
    for e in expressions:
        try:
            v = complex(sympy.N(e.subs(point), 20))
        except (TypeError, ValueError, ZeroDivisionError):
            continue
        values.append(v)
    return values


def close(a, b):
    return abs(a - b) <= 1e-7 * (1 + abs(a) + abs(b))


def check_block(driver, block, rng):
    symbols = {}
    theirs = sympy_roots(block, symbols)
    report = run_driver(driver, block)
    equations = [parse_equation(line) for line in report.get('equations', [])]
    error = ' '.join(report.get('error', ['?'])).strip()
    if error != '0':
        return 'solver error %s' % error
    label = '[' + block['label'] + ']'
    ours = [to_sympy(right, symbols) for left, right in equations if left == label]
    aux = {symbols.setdefault(label_symbol(left[1:-1]), sympy.Symbol(label_symbol(left[1:-1]))):
           to_sympy(right, symbols) for left, right in equations if left.startswith('[@')}
    ours = [o.subs(aux) for o in ours]
    if not ours:
        return 'no solution returned'
    if not theirs:
        return 'SymPy found no solution'
    kept = [symbols.setdefault(label_symbol(k), sympy.Symbol(label_symbol(k))) for k in block['keep'].split(';')]
    for _ in range(3):
        point = {k: sympy.Rational(rng.randint(60, 240), 100) for k in kept}
        our_values = values_at(ours, point)
        their_values = values_at(theirs, point)
        for v in our_values:
            if not any(close(v, t) for t in their_values):
                return 'our root %s = %s is not among SymPy\'s %s' % (v, ours, their_values)
        if block['roots'] == 'all':
            for t in their_values:
                if abs(t.imag) < 1e-9 and not any(close(v, t) for v in our_values):
                    return 'SymPy\'s root %s (%s) is not among ours %s' % (t, theirs, ours)
    return None


def main(argv):
    if len(argv) == 3 and argv[1] == '--sympy-only':
        for block in read_corpus(argv[2]):
            sympy_roots(block, {})
        return 0
    if len(argv) != 3:
        print(__doc__)
        return 2
    driver, corpus = argv[1], argv[2]
    rng = random.Random(35)
    failures = 0
    blocks = read_corpus(corpus)
    for block in blocks:
        problem = check_block(driver, block, rng)
        if problem:
            failures += 1
            print('FAIL %s: %s' % (' ; '.join(block['equations']), problem))
    print('%d of %d systems agree with SymPy' % (len(blocks) - failures, len(blocks)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
