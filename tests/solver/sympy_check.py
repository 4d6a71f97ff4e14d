#!/usr/bin/python3
"""Compares the solver's results with SymPy's solutions of the same systems.

usage: sympy_check.py DRIVER CORPUS|--generated [--summary FILE]
                                             check every block, with option words 0 and 1
       sympy_check.py --sympy-only CORPUS|--generated
                                             only let SymPy solve the blocks (for timing)

"--generated" stands for the seeded corpus of sympy_corpus_gen.py. The driver runs the
elimination for each block. Our readable results are turned into SymPy expressions (labels as
symbols, our operators, number suffixes and function names) and compared as mathematics at a
witness point: random values of the kept labels (and of the labels SymPy leaves free) at which
every condition we state and every denominator holds. There the root sets must be equal: every
root of ours is one of SymPy's, and for blocks marked "all" every real root of SymPy's is one of
ours ("principal": inverse functions give the principal branch only). A system SymPy finds no
solution for must end with our error. A root of ours that still holds a label to be eliminated
must be marked so in the description log. Blocks marked "every", "none" or "undefined" have no
root to list: SymPy must find the searched label free, the system without a solution, or a side
without a value, and our run must end with the error that says so and list no root. The
agreement is printed per kind.
"""

import multiprocessing
import os
import random
import re
import subprocess
import sys

import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sympy_corpus_gen  # noqa: E402

SUFFIX = {'p': 'e-12', 'n': 'e-9', 'u': 'e-6', '\u00b5': 'e-6', 'm': 'e-3', 'K': 'e3', 'k': 'e3',
          'M': 'e6', 'G': 'e9', 'T': 'e12'}

FUNCTIONS = {
    'sin': sympy.sin, 'cos': sympy.cos, 'tan': sympy.tan, 'asin': sympy.asin, 'acos': sympy.acos,
    'atan': sympy.atan, 'sinh': sympy.sinh, 'cosh': sympy.cosh, 'tanh': sympy.tanh,
    'arsinh': sympy.asinh, 'arcosh': sympy.acosh, 'artanh': sympy.atanh, 'exp': sympy.exp,
    'ln': sympy.log, 'sqrt': sympy.sqrt, 'sqt': sympy.sqrt, 'sqr': lambda e: e ** 2, 'abs': sympy.Abs,
}

# The description line that marks a result still holding a label to be eliminated.
UNCLEAN_MARK = 'still holds a label to eliminate'

OPTION_WORDS = (0, 1)

# The blocks without a root to list, and the solver error code that says what holds instead.
DEGENERATE = {'every': '210', 'none': '211', 'undefined': '207'}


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
                kind = ' '.join(words[7:]) if len(words) > 7 and words[6] == 'kind' else 'hand-written'
                keep = '' if words[3] == '-' else words[3]
                current = {'label': words[1], 'keep': keep, 'roots': words[5], 'kind': kind,
                           'equations': []}
                blocks.append(current)
            elif current is not None:
                current['equations'].append(line)
    return blocks


def load_blocks(source):
    return sympy_corpus_gen.corpus() if source == '--generated' else read_corpus(source)


def label_symbol(name):
    return 'L_' + re.sub(r'[^A-Za-z0-9]', lambda m: '_%x_' % ord(m.group(0)), name)


def symbol_of(name, symbols):
    key = label_symbol(name)
    return symbols.setdefault(key, sympy.Symbol(key))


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


def parse_report(text):
    section, lines = None, {}
    for line in text.splitlines():
        if line.startswith('[') and line.endswith(']') and '=' not in line:
            section = line[1:-1]
            lines[section] = []
        elif section:
            lines[section].append(line)
    return lines


def run_driver(driver, blocks, options):
    """One driver run over all blocks; the reports in block order."""
    # Option 8 attaches the description log; it changes no result.
    text = ''.join('solve %s keep %s\n%s\n' % (b['label'], b['keep'], '\n'.join(b['equations']))
                   for b in blocks)
    result = subprocess.run([driver, '--eliminate', '--batch', '--options', str(options | 8)],
                            input=text, capture_output=True, text=True, timeout=600)
    parts = re.split(r'^==== \d+\n', result.stdout, flags=re.M)[1:]
    if len(parts) != len(blocks):
        raise RuntimeError('the driver reported %d of %d systems: %s' % (len(parts), len(blocks),
                                                                         result.stderr[-2000:]))
    return [parse_report(p) for p in parts]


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


class Theirs:
    """SymPy's solutions: per branch the searched label's value and the full solution."""

    def __init__(self, block, symbols):
        unknowns = set()
        equations = []
        self.sides = []
        for line in block['equations']:
            left, right = parse_equation(line)
            self.sides += [to_sympy(left, symbols), to_sympy(right, symbols)]
            equation = sympy.Eq(self.sides[-2], self.sides[-1])
            if equation is sympy.false:
                equations = [sympy.false]
                break
            if equation is not sympy.true:
                equations.append(equation)
                unknowns |= equation.free_symbols
        self.kept = [symbol_of(k, symbols) for k in block['keep'].split(';') if k]
        kept_names = {k.name for k in self.kept}
        self.unknowns = sorted((s for s in unknowns if s.name not in kept_names), key=lambda s: s.name)
        self.target = symbol_of(block['label'], symbols)
        self.equations = equations
        if sympy.false in equations:
            self.solutions = []
        else:
            self.solutions = sympy.solve(equations, self.unknowns, dict=True)
        # A label SymPy leaves free takes a value of the witness point like a kept label.
        self.free = sorted({s for sol in self.solutions for v in list(sol.values()) + [self.target]
                            for s in sympy.sympify(v).free_symbols
                            if s in self.unknowns and s not in sol}, key=lambda s: s.name)

    def undefined(self):
        """Whether a side has no value, as where it divides by a term that is 0."""
        return any(side.has(sympy.zoo, sympy.nan) for side in self.sides)

    def leaves_target_free(self, rng):
        """Whether the system holds at any value of the searched label: at two random values of
        it and of the kept labels, values of the other unknowns still satisfy it."""
        others = [u for u in self.unknowns if u != self.target]
        for _ in range(2):
            point = {k: sympy.Rational(rng.randint(60, 240), 100) for k in self.kept + [self.target]}
            remaining = [e.subs(point) for e in self.equations]
            if sympy.false in remaining:
                return False
            remaining = [e for e in remaining if e is not sympy.true]
            if remaining and not sympy.solve(remaining, others, dict=True):
                return False
        return True

    def determined(self):
        """Whether every branch fixes the searched label by the kept labels alone."""
        kept = set(self.kept)
        return all(self.target in s and s[self.target].free_symbols <= kept for s in self.solutions)


def evaluate(expression, point):
    try:
        value = complex(sympy.N(sympy.sympify(expression).subs(point), 20))
    except (TypeError, ValueError, ZeroDivisionError):
        return None
    if value != value or abs(value) == float('inf'):
        return None
    return value


def close(a, b):
    return abs(a - b) <= 1e-7 * (1 + abs(a) + abs(b))


def branch_points(theirs, base):
    """Per SymPy branch: the full point (kept, free and solved labels) and the searched value."""
    points = []
    for s in theirs.solutions:
        point = dict(base)
        for symbol, value in s.items():
            v = evaluate(value, base)
            if v is None:
                return None
            point[symbol] = v.real if abs(v.imag) < 1e-12 else v
        target = point.get(theirs.target)
        if target is None:
            return None
        points.append((point, complex(target)))
    return points


def unavoidable_labels(block, kept, symbols):
    """How many labels to eliminate any root must hold: those beyond what n equations, one of
    them solved for the searched label, can eliminate."""
    labels = set()
    for line in block['equations']:
        for name in re.findall(r'\[([^\]@][^\]]*)\]', line):
            labels.add(symbol_of(name, symbols))
    labels -= set(kept) | {symbol_of(block['label'], symbols)}
    return max(0, len(labels) - len(block['equations']) + 1)


def our_roots(report, block, symbols):
    equations = [parse_equation(line) for line in report.get('equations', [])]
    label = '[' + block['label'] + ']'
    aux = aux_definitions(report, symbols)
    return [resolved(to_sympy(right, symbols), aux) for left, right in equations if left == label]


def aux_definitions(report, symbols):
    equations = [parse_equation(line) for line in report.get('equations', [])]
    return {symbol_of(left[1:-1], symbols): to_sympy(right, symbols)
            for left, right in equations if left.startswith('[@')}


def resolved(expression, aux):
    for _ in range(6):
        expression = expression.subs(aux)
    return expression


def conditions_of(report, symbols):
    aux = aux_definitions(report, symbols)
    conditions = []
    for line in report.get('conditions', []):
        match = re.match(r'^\s*\w+:\s*(.*?)\s*<>\s*0\s*$', line)
        if match:
            conditions.append(resolved(to_sympy(match.group(1), symbols), aux))
    return conditions


def denominators(expression):
    return [sympy.denom(sympy.together(e)) for e in sympy.preorder_traversal(expression)
            if isinstance(e, (sympy.Add, sympy.Mul, sympy.Pow))][:20]


def check_degenerate(report, block, rng, theirs):
    kind = block['roots']
    error = ' '.join(report.get('error', ['?'])).strip()
    if kind == 'undefined':
        agrees = theirs.undefined()
    elif kind == 'every':
        agrees = theirs.leaves_target_free(rng)
    else:
        agrees = not theirs.solutions and not theirs.leaves_target_free(rng)
    if not agrees:
        return 'SymPy does not find the block "%s" (solutions %s)' % (kind, theirs.solutions)
    if error.split(' ')[0] != DEGENERATE[kind]:
        return 'solver error %s where %s says "%s"' % (error, DEGENERATE[kind], kind)
    label = '[' + block['label'] + ']'
    roots = [line for line in report.get('equations', []) if line.startswith('* ' + label + '=')]
    if roots:
        return 'roots listed: %s' % roots
    return None


def check_block(report, block, rng, theirs, symbols):
    if block['roots'] in DEGENERATE:
        return check_degenerate(report, block, rng, theirs)
    error = ' '.join(report.get('error', ['?'])).strip()
    if not theirs.solutions:
        return None if error != '0' else 'reported solved, SymPy finds no solution'
    if error != '0':
        if not theirs.determined():
            return None  # the system does not fix the searched label
        return 'solver error %s' % error
    ours = our_roots(report, block, symbols)
    if not ours:
        return 'no solution returned'
    kept = set(theirs.kept)
    unclean = [o for o in ours if not o.free_symbols <= kept]
    described = ' '.join(report.get('description', []))
    # n equations eliminate n - 1 labels at the most: the mark belongs to results that, at
    # their best, hold more labels to eliminate than the system leaves no means against.
    marked = len(unclean) == len(ours) and (
        min(len(o.free_symbols - kept) for o in ours) > unavoidable_labels(block, kept, symbols))
    if marked and UNCLEAN_MARK not in described:
        return 'root %s holds a label the system could eliminate without the mark' % unclean
    if not marked and UNCLEAN_MARK in described:
        return 'the mark, though no equation is left to eliminate a label of %s' % ours
    if unclean and theirs.determined():
        return 'root %s holds a label to eliminate although the system fixes [%s]' % (
            unclean, block['label'])
    conditions = conditions_of(report, symbols)
    known = set(theirs.kept + theirs.free)
    # Conditions in the kept labels choose the witness point; those on the searched or an
    # eliminated label exclude the roots that break them.
    on_kept = [c for c in conditions if c.free_symbols <= known]
    on_roots = [c for c in conditions if not c.free_symbols <= known]

    def excluded(point, value):
        at = dict(point)
        at[theirs.target] = value
        return any(v is not None and abs(v) < 1e-9 for v in (evaluate(c, at) for c in on_roots))

    tried = 0
    checked = 0
    while checked < 2 and tried < 12:
        tried += 1
        base = {k: sympy.Rational(rng.randint(60, 240), 100) for k in theirs.kept + theirs.free}
        values = [evaluate(c, base) for c in on_kept]
        if any(v is None or abs(v) < 1e-9 for v in values):
            continue
        branches = branch_points(theirs, base)
        if branches is None:
            continue
        ours_at = []
        for root in ours:
            values = [evaluate(root, point) for point, _ in branches] if root in unclean \
                else [evaluate(root, base)] * len(branches)
            ours_at.append(values)
        if any(v is None for values in ours_at for v in values):
            continue
        checked += 1
        for root, values in zip(ours, ours_at):
            if any(excluded(point, v) for v, (point, _) in zip(values, branches)):
                return 'our root %s = %s breaks our own condition %s' % (root, values[0], on_roots)
            if not any(close(v, t) for v, (_, t) in zip(values, branches)):
                return 'our root %s = %s is not among SymPy\'s %s' % (
                    root, values[0], [t for _, t in branches])
        if block['roots'] == 'all':
            for i, (point, t) in enumerate(branches):
                if abs(t.imag) < 1e-9 and not excluded(point, t) and \
                        not any(close(values[i], t) for values in ours_at):
                    return 'SymPy\'s root %s (%s) is not among ours %s' % (t, theirs.solutions, ours)
    if checked == 0:
        if conditions:
            return 'the conditions %s fail at every witness point tried' % conditions
        return 'no witness point where both results are defined'
    return None


def sympy_only(blocks):
    for block in blocks:
        Theirs(block, {})


def check_all_options(job):
    """The block under each option word: its kind and one problem (or None) per option word."""
    block, reports, seed = job
    rng = random.Random(seed)
    symbols = {}
    try:
        theirs = Theirs(block, symbols)
    except NotImplementedError as e:
        return block['kind'], ['SymPy cannot solve it: %s' % e] * len(OPTION_WORDS)
    return block['kind'], [check_block(report, block, rng, theirs, symbols) for report in reports]


def main(argv):
    args = argv[1:]
    summary_path = None
    if '--summary' in args:
        at = args.index('--summary')
        summary_path = args[at + 1]
        del args[at:at + 2]
    if len(args) == 2 and args[0] == '--sympy-only':
        sympy_only(load_blocks(args[1]))
        return 0
    if len(args) != 2:
        print(__doc__)
        return 2
    driver, source = args
    blocks = load_blocks(source)
    reports = [run_driver(driver, blocks, options) for options in OPTION_WORDS]
    jobs = [(block, [r[i] for r in reports], 35 + i) for i, block in enumerate(blocks)]
    # Each block has its own seed, so the result does not depend on how the work is shared.
    with multiprocessing.Pool(min(4, os.cpu_count() or 1)) as pool:
        results = pool.map(check_all_options, jobs, chunksize=4)
    kinds = {}
    failures = 0
    for block, (kind, problems) in zip(blocks, results):
        tally = kinds.setdefault(kind, [0, 0])
        for options, problem in zip(OPTION_WORDS, problems):
            tally[1] += 1
            if problem:
                failures += 1
                print('FAIL [%s, option word %d] %s: %s' % (kind, options, ' ; '.join(block['equations']),
                                                           problem))
            else:
                tally[0] += 1
    lines = ['%-40s %4d of %4d agree (%.0f %%)' % (kind, good, total, 100.0 * good / total)
             for kind, (good, total) in kinds.items()]
    total = sum(t for _, t in kinds.values())
    lines.append('%d of %d runs (%d systems, option words %s) agree with SymPy' % (
        total - failures, total, len(blocks), ' and '.join(map(str, OPTION_WORDS))))
    print('\n'.join(lines))
    if summary_path:
        with open(summary_path, 'w', encoding='utf-8') as out:
            out.write('\n'.join(lines) + '\n')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
