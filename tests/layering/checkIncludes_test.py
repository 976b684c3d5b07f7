#!/usr/bin/env python3
"""The include checker on small planted trees: what it accepts and what it refuses."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import checkIncludes  # noqa: E402


def tree(files):
    """A temporary engine folder holding {path: text}."""
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)
    return root


def problems(files):
    with tree(files) as root:
        return checkIncludes.check(root)


class CheckIncludes(unittest.TestCase):
    def test_downward_and_shared_includes_pass(self):
        self.assertEqual(problems({
            "core/a.cpp": '#include "platform/types.h"\n#include "core/b.h"\n#include "math/m.h"\n#include <vector>\n',
            "platform/p.cpp": '#include "console/console.h"\n#include "console/consoleTypes.h"\n',
            "gui/controls/c.cpp": '#include "platformSDL/w.h"\n#include "vgx/v.h"\n#include "gui/core/x.h"\n',
            "sim/s.cpp": '#include "console/script/codeBlock.h"\n#include "local.h"\n',
            "game/net/n.cpp": '#include "gui/core/x.h"\n',
            "console/console.h": '#include "platform/types.h"\n#include "console/consoleObject.h"\n',
        }), [])

    def test_planted_violations_are_found(self):
        found = problems({
            "math/m.cpp": '#include "console/core/scriptConversions.h"\n',
            "platformSDL/w.cpp": '  #  include "vgx/gl.h"\n',
            "console/consoleObject.h": '#include "core/tVector.h"\n',
            "sim/s.h": '#include "gui/core/guiControl.h"\n',
        })
        self.assertEqual(sorted(found), sorted([
            "console/consoleObject.h:1: includes core/tVector.h: a shared console header may include only platform headers",
            "math/m.cpp:1: includes console/core/scriptConversions.h: 'console' is above 'math'",
            "platformSDL/w.cpp:1: includes vgx/gl.h: 'vgx' is above 'platformSDL'",
            "sim/s.h:1: includes gui/core/guiControl.h: 'gui' is above 'sim'",
        ]))

    def test_the_online_client_library_includes_no_engine_header(self):
        self.assertEqual(problems({
            "online/client/a.cpp": '#include "online/client/a.h"\n#include <enet/enet.h>\n#include "b.h"\n',
            "online/manager.cpp": '#include "online/client/a.h"\n#include "game/g.h"\n',
        }), [])
        self.assertEqual(sorted(problems({
            "online/client/a.cpp": '#include "platform/types.h"\n#include "console/console.h"\n',
            "online/client/b.h": '#include "online/manager.h"\n',
        })), [
            "online/client/a.cpp:1: includes platform/types.h: the online client library includes no engine header",
            "online/client/a.cpp:2: includes console/console.h: the online client library includes no engine header",
            "online/client/b.h:1: includes online/manager.h: the online client library includes no engine header",
        ])

    def test_a_folder_without_a_floor_is_reported(self):
        self.assertEqual(problems({"newThing/x.cpp": "\n"}),
                         ["newThing/x.cpp: folder 'newThing' has no floor; add it to the floors list"])

    def test_exit_status(self):
        with tree({"core/a.cpp": '#include "game/g.h"\n'}) as root:
            self.assertEqual(checkIncludes.main(["checkIncludes.py", root]), 1)
        with tree({"game/a.cpp": '#include "core/c.h"\n'}) as root:
            self.assertEqual(checkIncludes.main(["checkIncludes.py", root]), 0)


if __name__ == "__main__":
    unittest.main()
