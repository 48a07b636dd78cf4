#!/usr/bin/env python3
"""Waits until one pixel of the X screen has a colour, looking about every millisecond.

usage: wait_for_pixel.py X Y RRGGBB TIMEOUT_S READY_FILE
Creates READY_FILE once it is looking, then prints the time of the first look that saw
the colour (CLOCK_REALTIME in nanoseconds, as `date +%s%N` gives); exits 1 on timeout.
Reads the screen through libX11 itself, so a look costs a fraction of a millisecond where
starting a screenshot program costs a hundred.
"""
import ctypes
import sys
import time


def main():
    x, y, colour, timeout, ready = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3], 16), float(sys.argv[4]), sys.argv[5]
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the X display", file=sys.stderr)
        return 2
    root = x11.XDefaultRootWindow(display)
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    deadline = time.time() + timeout
    open(ready, "w").close()
    while time.time() < deadline:
        image = x11.XGetImage(display, root, x, y, 1, 1, all_planes, z_pixmap)
        if image:
            pixel = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
            x11.XDestroyImage(image)
            if pixel == colour:
                print(time.time_ns())
                return 0
        time.sleep(0.001)
    return 1


if __name__ == "__main__":
    sys.exit(main())
