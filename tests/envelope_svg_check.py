# SPDX-License-Identifier: MIT
"""The tool's drawing of a phase envelope in a real browser: the SVG that
`quanel-density --mixture MIXTURE --envelope --plot FILE.svg` writes is
well-formed XML with the curves as polylines of their colours, and headless
Chromium (Debian's `chromium`, scripts/install-test-packages.sh) renders it:
in its screenshot the dew curve, the bubble curve and the pure-CO2 curve are
drawn in their colours at their vertices (the viewBox is the window), the
critical point, the cricondenbar and the cricondentherm in theirs at their
places.  The screenshot is kept beside the SVG for a look.

    python3 tests/envelope_svg_check.py QUANEL_DENSITY WORK_DIRECTORY
Exit status 77 (skipped) where no Chromium is installed.
"""

import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import numpy
from PIL import Image

SVG = '{http://www.w3.org/2000/svg}'
# The colours of cli/envelope_plot.h.
COLOURS = {'dew curve': (0x1f, 0x5f, 0xbf), 'bubble curve': (0xd6, 0x20, 0x20), 'pure CO2': (0x80, 0x80, 0x80),
           'critical point': (0, 0, 0), 'cricondenbar': (0x1a, 0x96, 0x41), 'cricondentherm': (0xf0, 0x8c, 0x00)}


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    tool, work = argv[1], argv[2]
    os.makedirs(work, exist_ok=True)
    svg = os.path.join(work, 'envelope.svg')
    png = os.path.join(work, 'envelope.png')
    for f in (svg, png):
        if os.path.exists(f):
            os.remove(f)
    run = subprocess.run([tool, '--mixture', 'co2=0.95,n2=0.05', '--envelope', '--plot', svg],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print('the tool failed: ' + run.stderr)
        return 1
    root = ElementTree.parse(svg).getroot()
    failed = []
    if root.tag != SVG + 'svg':
        failed.append('the root is no svg element')
    strokes = [e.get('stroke') for e in root.iter(SVG + 'polyline')]
    for colour in ('#1f5fbf', '#d62020', '#808080'):
        if colour not in strokes:
            failed.append('no polyline of ' + colour)
    for line in root.iter(SVG + 'polyline'):
        if len(line.get('points').split()) < 30:
            failed.append('a polyline of %d points' % len(line.get('points').split()))
    browser = shutil.which('chromium') or shutil.which('chromium-browser')
    if browser is None:
        print('no chromium: the drawing is not checked in a browser')
        return 77 if not failed else 1
    subprocess.run([browser, '--headless', '--no-sandbox', '--disable-gpu', '--hide-scrollbars',
                    '--window-size=900,600', '--screenshot=' + png, 'file://' + os.path.abspath(svg)],
                   capture_output=True, timeout=120)
    if not os.path.exists(png):
        failed.append('chromium wrote no screenshot')
    else:
        image = numpy.asarray(Image.open(png).convert('RGB')).astype(int)
        print('screenshot %s: %d x %d' % (png, image.shape[1], image.shape[0]))

        def coloured(x, y, rgb, within=1):
            """Whether a pixel within `within` of (x, y) has the colour rgb."""
            x, y = int(round(float(x))), int(round(float(y)))
            patch = image[max(y - within, 0):y + within + 1, max(x - within, 0):x + within + 1]
            return bool(numpy.any(numpy.all(numpy.abs(patch - numpy.array(rgb)) <= 40, axis=2)))

        # Each curve drawn where its vertices are (the viewBox is the
        # window: one unit a pixel); the markers at their centres.
        names = {'#1f5fbf': 'dew curve', '#d62020': 'bubble curve', '#808080': 'pure CO2'}
        for line in root.iter(SVG + 'polyline'):
            name = names[line.get('stroke')]
            vertices = [v.split(',') for v in line.get('points').split()]
            sample = vertices[::max(1, len(vertices) // 40)]
            hits = sum(coloured(x, y, COLOURS[name]) for x, y in sample)
            print('%-15s %3d of %3d vertices drawn in its colour' % (name, hits, len(sample)))
            # (the pure curve is dashed)
            if hits < (0.5 if name == 'pure CO2' else 0.8) * len(sample):
                failed.append(name + ' not visible')
        markers = [('critical point', e.get('cx'), e.get('cy')) for e in root.iter(SVG + 'circle')
                   if e.get('fill') == '#000000' and e.get('r') == '7']
        markers += [('cricondenbar', float(e.get('x')) + 6, float(e.get('y')) + 6) for e in root.iter(SVG + 'rect')
                    if e.get('fill') == '#1a9641' and e.get('width') == '12']
        diamonds = [e for e in root.iter(SVG + 'polygon') if e.get('fill') == '#f08c00']
        if diamonds:
            corners = [v.split(',') for v in diamonds[0].get('points').split()]
            markers.append(('cricondentherm', corners[0][0], float(corners[0][1]) + 8))
        for name in ('critical point', 'cricondenbar', 'cricondentherm'):
            found = [m for m in markers if m[0] == name]
            # (the critical point beneath the other two, seen around them)
            visible = bool(found) and coloured(found[0][1], found[0][2], COLOURS[name],
                                               6 if name == 'critical point' else 1)
            print('%-15s %s' % (name, 'drawn' if visible else 'missing'))
            if not visible:
                failed.append(name + ' not visible')
    for f in failed:
        print('FAIL ' + f)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
