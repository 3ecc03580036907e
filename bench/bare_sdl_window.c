/* bare_sdl_window: the reference for the editor's start-up and memory. It
 * opens a window the way the editor does (same title and size, SDL's software
 * window surface, no renderer), fills it black, sends it to the display once
 * and ends. It prints how long that took, counted from MURRO_T0_NS
 * (CLOCK_REALTIME nanoseconds, set just before starting it, so loading the
 * program counts) or else from main(), and its peak memory (VmHWM).
 *
 * With --idle it then stays open as the plainest idle window program does:
 * sixty times a second it takes in its events (SDL_PollEvent) and sleeps to
 * the next sixtieth of a second, drawing nothing; the reference for the
 * editor's CPU while idle. It ends on a quit event or a signal. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long realtime_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long peak_kb(void) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  if (f) fclose(f);
  return kb;
}

int main(int argc, char** argv) {
  const int idle = argc > 1 && strcmp(argv[1], "--idle") == 0;
  const long long entered = realtime_ns();
  const char* t0 = getenv("MURRO_T0_NS");
  const long long start = t0 ? strtoll(t0, NULL, 10) : entered;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Murro World editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024,
                                        768, SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (!surface) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  const long long shown = realtime_ns();
  printf("%.1f ms to the first frame, peak memory %.1f MB\n", (shown - start) / 1e6, peak_kb() / 1024.0);
  fflush(stdout);
  struct timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (int running = idle; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = 0;
    next.tv_nsec += 1000000000L / 60;
    if (next.tv_nsec >= 1000000000L) next.tv_nsec -= 1000000000L, next.tv_sec += 1;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
