/*
 * Renders a sunset harbour procedurally into an RGB byte buffer, one pixel at a time with no
 * stored state. DrawHarbour maps each pixel centre to coordinates u and v in [0,1), picks sky,
 * with hills, above kHorizon or mirrored-sky water below it, then paints the breakwater,
 * lighthouse and boats over that and adds grain. All texture comes from Hash through ValueNoise
 * and Fractal, so every value depends only on coordinates and seeds.
 */
#include "tools/scenedraw/Scene.h"

#include <algorithm>
#include <cmath>

namespace pipsnip::scenedraw {
namespace {

struct Colour {
  double r, g, b;
};

// t is clamped, so callers may pass weights outside [0,1] and get an end colour.
Colour Mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Deterministic hash noise: no global generator, so the picture never changes between runs.
double Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Bilinear blend of the four surrounding lattice hashes, with smoothstep weights so cell edges
// show no creases.
double ValueNoise(double x, double y, int seed) {
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const double fx = Smooth(x - xi), fy = Smooth(y - yi);
  const double top = Hash(xi, yi, seed) + (Hash(xi + 1, yi, seed) - Hash(xi, yi, seed)) * fx;
  const double bottom = Hash(xi, yi + 1, seed) + (Hash(xi + 1, yi + 1, seed) - Hash(xi, yi + 1, seed)) * fx;
  return top + (bottom - top) * fy;
}

// Each octave uses its own seed and 2.03 times the frequency at half the amplitude; dividing by
// total keeps the result in [0,1] (five octaves give total 0.96875). octaves must be at least one.
double Fractal(double x, double y, int seed, int octaves) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * ValueNoise(x, y, seed + i);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  return sum / total;
}

// Heights as fractions of the picture height, measured from the top.
constexpr double kHorizon = 0.62;
constexpr double kSunX = 0.68, kSunY = 0.47, kSunRadius = 0.045;

Colour Sky(double u, double v, double aspect) {
  const Colour zenith{38, 62, 128}, middle{214, 120, 92}, glow{255, 196, 120};
  // Above v 0.35 the blend runs linearly from middle to glow, reaching glow exactly at kHorizon.
  Colour c = v < 0.35 ? Mix(zenith, middle, Smooth(v / 0.35)) : Mix(middle, glow, (v - 0.35) / (kHorizon - 0.35));
  // Scaling the u offset by aspect measures distance in picture heights, so the sun and halo stay
  // round.
  const double d = std::hypot((u - kSunX) * aspect, v - kSunY);
  c = Mix(c, Colour{255, 226, 170}, std::exp(-d * 9) * 0.8);
  // The edge is softened over the outer tenth of the radius: at d of 0.9 times the radius the
  // weight is 0, giving the full sun colour.
  if (d < kSunRadius) c = Mix(Colour{255, 244, 214}, c, Smooth(std::max(0.0, d / kSunRadius - 0.9) * 10));
  // Thin streaks of cloud lit from below.
  const double cloud = Fractal(u * 6, v * 24, 11, 5);
  // Gaussian band centred at v 0.3, so clouds fade out well above the horizon.
  const double band = std::exp(-std::pow((v - 0.3) / 0.12, 2));
  c = Mix(c, Mix(Colour{120, 70, 90}, Colour{250, 170, 130}, v / kHorizon), std::max(0.0, cloud - 0.52) * 2.4 * band);
  return c;
}

// Noise is read along a line at fixed y per seed; with Fractal in [0,1] the ridge lies between
// base minus amplitude and base, and pixels with larger v are inside the hill.
double RidgeHeight(double u, int seed, double base, double amplitude) {
  return base - amplitude * Fractal(u * 5, seed * 0.37, seed, 6);
}

Colour Water(double u, double v, double aspect, Colour skyAtMirror) {
  // depth runs from 0 at the horizon to 1 at the bottom edge.
  const double depth = (v - kHorizon) / (1 - kHorizon);
  Colour c = Mix(skyAtMirror, Colour{22, 34, 58}, 0.35 + 0.5 * depth);
  // Ripples: stretched noise, finer near the horizon.
  const double ripple = Fractal(u * 40 / (0.2 + depth), v * 400 / (0.3 + depth), 23, 4);
  c = Mix(c, Colour{10, 18, 36}, std::max(0.0, 0.5 - ripple) * 0.9);
  // The sun's path on the water, broken by the ripples.
  const double path = std::exp(-std::pow((u - kSunX) * aspect / (0.03 + 0.12 * depth), 2));
  c = Mix(c, Colour{255, 214, 150}, path * std::max(0.0, ripple - 0.45) * 2.2);
  return c;
}

} // namespace

RgbImage DrawHarbour(int width, int height) {
  RgbImage img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  const double aspect = double(width) / height;
  for (int y = 0; y < height; ++y) {
    const double v = (y + 0.5) / height;
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width;
      Colour c;
      if (v < kHorizon) {
        c = Sky(u, v, aspect);
        const double far = RidgeHeight(u, 3, kHorizon - 0.02, 0.14);
        const double near = RidgeHeight(u + 0.3, 7, kHorizon + 0.01, 0.09);
        if (v > far) c = Mix(Colour{112, 86, 120}, c, 0.35);
        if (v > near) c = Mix(Colour{58, 48, 74}, Colour{40, 36, 56}, Fractal(u * 60, v * 60, 5, 3));
      } else {
        // The sky is mirrored about the horizon: v 0.7 samples the sky at 0.54.
        c = Water(u, v, aspect, Sky(u, 2 * kHorizon - v, aspect));
      }
      // A breakwater from the left with a lighthouse at its end.
      const double wallTop = kHorizon - 0.015 + (u < 0.3 ? 0 : 1);
      if (v > wallTop && v < kHorizon + 0.012) c = Mix(Colour{28, 24, 30}, Colour{60, 50, 52}, Fractal(u * 200, v * 200, 9, 2));
      if (std::fabs(u - 0.29) < 0.008 && v > kHorizon - 0.12 && v < wallTop) c = Colour{230, 226, 220};
      if (std::fabs(u - 0.29) < 0.008 && v > kHorizon - 0.09 && v < kHorizon - 0.07) c = Colour{170, 40, 36};
      if (std::hypot((u - 0.29) * aspect, v - (kHorizon - 0.125)) < 0.012) c = Colour{255, 240, 180};
      // Two boats: hulls and masts against the light.
      for (const auto& [bu, size] : {std::pair{0.52, 1.0}, std::pair{0.8, 0.7}}) {
        const double hull = kHorizon + 0.05 * size;
        // Dividing by size shrinks the smaller boat's hull width and mast with it.
        const double du = (u - bu) * aspect / size;
        if (std::fabs(du) < 0.05 - (v - (hull - 0.012 * size)) * 1.5 && v > hull - 0.012 * size && v < hull)
          c = Colour{20, 18, 24};
        if (std::fabs(du) < 0.0018 && v > hull - 0.14 * size && v < hull) c = Colour{24, 20, 26};
      }
      // Grain lies within plus or minus 3.5 levels.
      const double grain = (Hash(x, y, 97) - 0.5) * 7;
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(c.r + grain, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(c.g + grain, 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp(c.b + grain, 0.0, 255.0));
    }
  }
  return img;
}

} // namespace pipsnip::scenedraw
