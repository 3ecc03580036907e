/* send_close WINDOW_ID: asks a window to close the way a window manager's close
 * box does, with a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, on the
 * display named by $DISPLAY. Exits 0 once the message is sent. */
#include <X11/Xlib.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int xError = 0;

static int onXError(Display* display, XErrorEvent* event) {
  char text[256];
  XGetErrorText(display, event->error_code, text, sizeof text);
  fprintf(stderr, "send_close: X error: %s\n", text);
  xError = 1;
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: send_close WINDOW_ID\n");
    return 2;
  }
  char* end = NULL;
  errno = 0;
  unsigned long id = strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
    fprintf(stderr, "send_close: not a window id: %s\n", argv[1]);
    return 2;
  }

  Display* display = XOpenDisplay(NULL);
  if (!display) {
    const char* name = getenv("DISPLAY");
    fprintf(stderr, "send_close: cannot open display %s\n", name ? name : "(DISPLAY not set)");
    return 1;
  }
  XSetErrorHandler(onXError);

  Window window = (Window)id;
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;

  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False); /* flushes, and reports a bad window id through the handler */
  XCloseDisplay(display);
  if (!sent || xError) {
    fprintf(stderr, "send_close: could not send the close request to window %s\n", argv[1]);
    return 1;
  }
  return 0;
}
