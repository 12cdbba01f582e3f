"""Reads a Wayland client's protocol log (WAYLAND_DEBUG=1) and tells whether the compositor
mapped a toplevel with the given title: the client created it, the compositor configured it,
the client acknowledged that and then committed a buffer to its surface.

    wayland_mapped.py <log> <title>
"""
import re
import sys

REQUEST = re.compile(r"^\[[0-9. ]+\]\s+-> (\w+)@(\d+)\.(\w+)\((.*)\)$")
EVENT = re.compile(r"^\[[0-9. ]+\]\s+(\w+)@(\d+)\.(\w+)\((.*)\)$")


def mapped(lines, title):
    surface_of = {}   # xdg_surface id -> wl_surface id
    xdg_of = {}       # xdg_toplevel id -> xdg_surface id
    wanted = None     # (xdg_surface, wl_surface) of the titled toplevel
    configured = acked = attached = False
    for line in lines:
        line = line.rstrip("\n")
        if m := REQUEST.match(line):
            kind, obj, name, args = m.groups()
            if kind == "xdg_wm_base" and name == "get_xdg_surface":
                ids = re.findall(r"@(\d+)", args)
                surface_of[ids[0]] = ids[1]
            elif kind == "xdg_surface" and name == "get_toplevel":
                xdg_of[re.findall(r"@(\d+)", args)[0]] = obj
            elif kind == "xdg_toplevel" and name == "set_title" and args == f'"{title}"' and obj in xdg_of:
                xdg = xdg_of[obj]
                wanted = (xdg, surface_of.get(xdg))
            elif wanted and kind == "xdg_surface" and obj == wanted[0] and name == "ack_configure":
                acked = configured
            elif wanted and kind == "wl_surface" and obj == wanted[1] and name == "attach" and acked:
                attached = "wl_buffer@" in args
            elif wanted and kind == "wl_surface" and obj == wanted[1] and name == "commit" and attached:
                return True
        elif (m := EVENT.match(line)) and wanted:
            kind, obj, name, _ = m.groups()
            if kind == "xdg_surface" and obj == wanted[0] and name == "configure":
                configured = True
    return False


def main():
    log, title = sys.argv[1:3]
    with open(log, encoding="utf-8", errors="replace") as f:
        return 0 if mapped(f, title) else 1


if __name__ == "__main__":
    sys.exit(main())
