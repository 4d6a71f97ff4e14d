#!/usr/bin/python3
"""A seeded corpus of systems written the way users write them, for the SymPy comparison and
the solver benchmark.

usage: sympy_corpus_gen.py [--seed N] [OUT]     writes the corpus (standard output without OUT)

Each block has the header line "solve x keep a;b;c roots all|principal kind KIND" ("keep -"
when nothing is kept) and one equation per line. The same seed always gives the same corpus.
"""

import random
import sys
from fractions import Fraction

import sympy

SEED = 51
UNKNOWNS = ['x', 'y', 'z', 'w']
KEPT = ['a', 'b', 'c']


def coefficient_text(value):
    """A coefficient as users write it before a label: '', '-', '3*', '-2*', or a fraction."""
    if isinstance(value, Fraction) and value.denominator != 1:
        sign = '-' if value < 0 else ''
        return '%s%d\\%d*' % (sign, abs(value.numerator), value.denominator)
    value = int(value)
    return {1: '', -1: '-'}.get(value, '%d*' % value)


def join_summands(summands):
    """Summands as (sign-carrying text) joined with + and -; '0' for none."""
    text = ''
    for s in summands:
        if not text:
            text = s
        elif s.startswith('-'):
            text += s
        else:
            text += '+' + s
    return text or '0'


def number_text(value):
    if isinstance(value, Fraction) and value.denominator != 1:
        return '%d\\%d' % (value.numerator, value.denominator) if value > 0 else \
               '-%d\\%d' % (-value.numerator, value.denominator)
    return str(int(value))


def linear_equation(rng, row, names, rhs, coefficients=None):
    """sum(row[i]*names[i]) = rhs, with some summands moved to the right side (negated)."""
    summands = []
    for i, (c, name) in enumerate(zip(row, names)):
        if c == 0:
            continue
        label = '[%s]' % name
        if coefficients and coefficients.get(i):
            summands.append(('%s*%s' % (coefficients[i], label), '-%s*%s' % (coefficients[i], label)))
        else:
            summands.append((coefficient_text(c) + label, coefficient_text(-c) + label))
    moved = [rng.random() < 0.25 for _ in summands]
    if summands and all(moved):
        moved[0] = False
    left = [s for s, m in zip(summands, moved) if not m]
    right = [s for s, m in zip(summands, moved) if m]
    right_text = [n for _, n in right] + ([rhs] if rhs != '0' else [])
    return '%s = %s' % (join_summands([p for p, _ in left]), join_summands(right_text))


def kept_expression(rng, allow_zero=False):
    """A right side in the kept labels: '[a]+2', '3*[b]-[c]', '5'."""
    parts = []
    for name in rng.sample(KEPT, rng.randint(1, 2)):
        parts.append(coefficient_text(rng.choice([1, 1, 2, -1, 3])) + '[%s]' % name)
    if rng.random() < 0.5:
        parts.append(str(rng.randint(1, 9)))
    return join_summands(parts)


def regular_matrix(rng, n, fractions=False):
    while True:
        values = [-3, -2, -1, 1, 1, 2, 3, 4, 0]
        if fractions:
            values += [Fraction(1, 2), Fraction(1, 3), Fraction(-2, 3), Fraction(3, 4)]
        m = [[rng.choice(values) for _ in range(n)] for _ in range(n)]
        if sympy.Matrix(m).det() != 0:
            return m


def block(kind, equations, roots='all', keep=';'.join(KEPT)):
    return {'kind': kind, 'label': 'x', 'keep': keep, 'roots': roots, 'equations': equations}


def gen_linear_numbers(rng, n):
    m = regular_matrix(rng, n)
    names = UNKNOWNS[:n]
    return block('linear%dx%d numbers' % (n, n),
                 [linear_equation(rng, row, names, str(rng.randint(-9, 9))) for row in m])


def gen_linear_kept_right(rng, n):
    m = regular_matrix(rng, n)
    names = UNKNOWNS[:n]
    return block('linear%dx%d kept on the right' % (n, n),
                 [linear_equation(rng, row, names, kept_expression(rng)) for row in m])


def gen_linear_kept_coefficients(rng, n):
    m = regular_matrix(rng, n)
    names = UNKNOWNS[:n]
    equations = []
    forms = ['[a]', '([a]+1)', '[b]', '([b]-2)', '2*[c]', '([a]+[b])']
    for r, row in enumerate(m):
        coefficients = {}
        if rng.random() < 0.6:
            col = rng.randrange(n)
            coefficients[col] = rng.choice(forms)
            if row[col] == 0:
                row[col] = 1
        rhs = kept_expression(rng) if rng.random() < 0.5 else str(rng.randint(-5, 9))
        equations.append(linear_equation(rng, row, names, rhs, coefficients))
    return block('linear%dx%d kept in coefficients' % (n, n), equations)


def gen_linear_fractions(rng, n):
    m = regular_matrix(rng, n, fractions=True)
    names = UNKNOWNS[:n]
    equations = []
    for row in m:
        rhs = rng.choice([kept_expression(rng), number_text(Fraction(rng.randint(-9, 9), rng.randint(1, 4)))])
        equations.append(linear_equation(rng, row, names, rhs))
    return block('linear%dx%d fractions' % (n, n), equations)


def gen_single(rng):
    k = rng.randint(2, 5)
    p = rng.randint(1, 6)
    forms = [
        ('linear', '%d*[x]+%d = [a]' % (k, p), 'all'),
        ('linear', '[a]*[x]-[b] = [c]', 'all'),
        ('linear', '[x]\\%d+[a] = %d*[x]-[b]' % (k, p + k), 'all'),
        ('linear', '([a]+%d)*[x] = [b]*[x]+%d' % (p, k), 'all'),
        ('reciprocal', '%d\\[x] = [a]' % k, 'all'),
        ('reciprocal', '[a]\\([x]+%d) = [b]' % p, 'all'),
        ('reciprocal', '1\\[x]+1\\[a] = %d' % k, 'all'),
        ('quadratic without linear term', '%d*[x]^2 = [a]+%d' % (k, p), 'all'),
        ('quadratic without linear term', '[x]*[x]\\%d = [b]' % k, 'all'),
        ('quadratic without linear term', '[a]*[x]^2 = [b]', 'all'),
        ('quadratic with linear term', '[x]^2+%d*[x] = [a]' % k, 'all'),
        ('quadratic with linear term', '%d*[x]^2-[a]*[x] = [b]' % k, 'all'),
        ('quadratic with linear term', '[x]*[x]+[x] = %d' % (k * (k + 1)), 'all'),
        ('odd power', '[x]^3 = [a]+%d' % p, 'all'),
        ('odd power', '%d*[x]^5 = [b]' % k, 'all'),
        ('even power', '[x]^4 = [a]+%d' % p, 'all'),
        ('even power', '[x]^2\\%d = [a]*[b]' % k, 'all'),
        ('inverse function', 'sin([x]) = [a]\\%d' % (k + 1), 'principal'),
        ('inverse function', 'exp([x]) = [a]+%d' % p, 'all'),
        ('inverse function', 'ln([x]+%d) = [b]' % p, 'all'),
        ('inverse function', 'sqrt([x]) = [a]+%d' % p, 'all'),
        ('inverse function', 'atan([x]) = [a]\\%d' % (k + 1), 'all'),
        ('inverse function', 'sinh(%d*[x]) = [b]' % k, 'all'),
        ('label in an exponent', '%d^[x] = [a]' % k, 'all'),
        ('label in an exponent', '[a]^[x] = [b]+%d' % p, 'all'),
        ('label in an exponent', '%d^([x]+1) = [c]' % k, 'all'),
    ]
    kind, equation, roots = rng.choice(forms)
    return block('single ' + kind, [equation], roots)


def gen_chain(rng):
    length = rng.randint(2, 4)
    names = UNKNOWNS[:length]
    equations = []
    for i in range(length - 1):
        k = rng.choice([1, 2, 3, -1])
        extra = rng.choice(['', '+[a]', '-1', '+[b]', '*[c]' if k == 1 else '+2'])
        if extra.startswith('*'):
            equations.append('[%s] = [%s]%s' % (names[i], names[i + 1], extra))
        else:
            equations.append('[%s] = %s[%s]%s' % (names[i], coefficient_text(k), names[i + 1], extra))
    equations.append('[%s] = %s' % (names[-1], kept_expression(rng)))
    # Users meet chains in any order and sometimes write them the other way round.
    rng.shuffle(equations)
    for i, e in enumerate(equations):
        if rng.random() < 0.3:
            left, right = e.split(' = ')
            equations[i] = '%s = %s' % (right, left)
    return block('substitution chain', equations)


def gen_spare_label(rng):
    """The searched label fixed by one equation and tied to a label of its own in another."""
    k = rng.randint(2, 5)
    equations = ['[x] = %d-%d*[y]' % (rng.randint(1, 9), rng.randint(2, 4)),
                 '%d*[x] = %s' % (k, kept_expression(rng))]
    if rng.random() < 0.5:
        equations.append('[y]+[z] = [b]')
    rng.shuffle(equations)
    return block('label in one equation only', equations)


def scaled(k, text):
    """k*(text) as users write it."""
    if k == 1:
        return text
    if k == -1:
        return '-(%s)' % text
    return '%d*(%s)' % (k, text)


def gen_inconsistent(rng, n):
    """The last row repeats a combination of others, with a right side that does not fit."""
    names = UNKNOWNS[:n]
    m = regular_matrix(rng, n)
    rhs = [kept_expression(rng) if rng.random() < 0.4 else str(rng.randint(-5, 5)) for _ in range(n)]
    k0 = rng.choice([1, 2, -1])
    k1 = rng.choice([1, -2]) if n > 2 else 0
    row = [k0 * m[0][j] + k1 * m[1][j] for j in range(n)]
    if not any(row):
        row, k1 = [k0 * v for v in m[0]], 0
    m[-1] = row
    parts = [scaled(k0, rhs[0])] + ([scaled(k1, rhs[1])] if k1 else [])
    rhs[-1] = join_summands(parts + [str(rng.choice([1, 2, -3]))])
    return block('inconsistent %dx%d' % (n, n),
                 [linear_equation(rng, r, names, rhs[i]) for i, r in enumerate(m)])


def gen_dependent(rng, n):
    """Solvable systems with fewer independent equations than labels."""
    names = UNKNOWNS[:n]
    m = regular_matrix(rng, n)
    rhs = [kept_expression(rng) if rng.random() < 0.5 else str(rng.randint(-5, 5)) for _ in range(n)]
    if rng.random() < 0.5:
        # The searched label stays fixed: its own equation, the others tied together.
        m[0] = [1] + [0] * (n - 1)
        for r in range(1, n):
            m[r][0] = 0
        if n == 2:
            m[1] = [0, 2]
            m.append([0, 4])
            rhs.append(scaled(2, rhs[1]))
        else:
            m[-1] = [0] + [2 * m[1][j] for j in range(1, n)]
            rhs[-1] = scaled(2, rhs[1])
    else:
        k = rng.choice([2, -1, 3])
        m[-1] = [k * v for v in m[0]]
        rhs[-1] = scaled(k, rhs[0])
    return block('dependent %dx%d' % (n, n), [linear_equation(rng, row, names, rhs[r])
                                             for r, row in enumerate(m)])


def gen_contradictory(rng):
    k = rng.randint(2, 5)
    forms = [
        ['[x]+%d = [x]+%d' % (k, k + 1)],
        ['%d*([x]+1) = %d*[x]+[a]*0+%d' % (k, k, k + 2)],
        ['[x] = [y]+%d' % k, '[y] = [x]+1'],
        ['[x]-[y] = [a]', '[y]-[x] = 1-[a]'],
        ['[x]+[y]+[z] = 1', '[x]+[y] = 2', '[z] = [a]-[a]'],
    ]
    return block('contradictory', rng.choice(forms))


def gen_zero_product(rng):
    """A product that is 0, or the searched label a factor of both sides: a way that divides
    by the label or by a factor that holds it loses the root that makes it 0."""
    k = rng.randint(1, 5)
    p = rng.randint(1, 5)
    forms = [
        ('zero product', ['[x]*[y] = 0', '[x]-[y] = %d' % k]),
        ('zero product', ['[x]*[y] = 0', '[x]+[y] = [a]+%d' % p]),
        ('zero product', ['([x]-%d)*[y] = 0' % k, '[y] = [x]-[a]']),
        ('zero product', ['[x]*([y]+%d) = 0' % p, '[y] = [x]+%d' % k]),
        ('zero product', ['[y]*[x] = 0', '%d*[y] = [x]+[b]' % k]),
        ('zero product', ['[x]*([x]-%d) = 0' % k]),
        ('searched label a common factor', ['[x]^2 = [a]*[x]']),
        ('searched label a common factor', ['%d*[x]^2 = [x]*[b]' % k]),
        ('searched label a common factor', ['[x]*[y] = [x]*[a]', '[y] = [x]+%d' % k]),
        ('searched label a common factor', ['[a]*[x]+[x]*[y] = 0', '[y] = %d-[x]' % k]),
        ('searched label a common factor', ['[x]*[y] = %d*[x]' % k, '[x]+[y] = [b]']),
        ('searched label a common factor', ['[x]^2*[b] = [x]*[y]', '[y] = [x]+%d' % p]),
        ('searched label a common factor', ['[x]^2*[y] = [x]*[y]', '[y] = [x]+%d' % p]),
    ]
    kind, equations = rng.choice(forms)
    rng.shuffle(equations)
    return block(kind, equations)


def gen_symbolic_linear(rng):
    """One linear equation whose coefficients are labels, with nothing kept: every other label is
    one to eliminate, and a way that solves for one of them divides by the searched label."""
    k = rng.randint(2, 5)
    p = rng.randint(1, 5)
    forms = [
        '[a]*[x]+[b] = [c]',
        '[c] = [b]+[a]*[x]',
        '%d*[a]*[x]-[b] = [c]' % k,
        '[a]*[x] = [b]',
        '[x]\\([a]-%d) = [b]' % p,
        '[x]\\([a]-1) = [b]',
        '([a]-[b])*[x] = [c]',
        '([a]+%d)*[x] = [b]' % p,
        '[a]*([x]-%d) = [b]' % p,
        '[a]*[x]+[b]*[x] = [c]+%d' % p,
    ]
    return block('single linear nothing kept', [rng.choice(forms)], keep='')


def corpus(seed=SEED):
    rng = random.Random(seed)
    blocks = []
    for n in (2, 3, 4):
        for _ in range(12 if n < 4 else 8):
            blocks.append(gen_linear_numbers(rng, n))
            blocks.append(gen_linear_kept_right(rng, n))
            blocks.append(gen_linear_fractions(rng, n))
    for n in (2, 3):
        for _ in range(12):
            blocks.append(gen_linear_kept_coefficients(rng, n))
    for _ in range(70):
        blocks.append(gen_single(rng))
    for _ in range(20):
        blocks.append(gen_chain(rng))
        blocks.append(gen_spare_label(rng))
    for n in (2, 3):
        for _ in range(10):
            blocks.append(gen_inconsistent(rng, n))
            blocks.append(gen_dependent(rng, n))
    for _ in range(10):
        blocks.append(gen_contradictory(rng))
    for _ in range(40):
        blocks.append(gen_zero_product(rng))
    for _ in range(20):
        blocks.append(gen_symbolic_linear(rng))
    return blocks


def write(blocks, out):
    for b in blocks:
        out.write('solve %s keep %s roots %s kind %s\n' % (b['label'], b['keep'] or '-', b['roots'],
                                                            b['kind']))
        for e in b['equations']:
            out.write(e + '\n')
        out.write('\n')


def main(argv):
    seed = SEED
    args = argv[1:]
    if len(args) >= 2 and args[0] == '--seed':
        seed = int(args[1])
        args = args[2:]
    if args:
        with open(args[0], 'w', encoding='utf-8') as out:
            write(corpus(seed), out)
    else:
        write(corpus(seed), sys.stdout)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
