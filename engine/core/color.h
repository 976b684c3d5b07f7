#pragma once
// Colour value types: four bytes, or four floats in 0..1.
#include "platform/types.h"

class ColorF;

class ColorI
{
public:
   U8 red = 0;
   U8 green = 0;
   U8 blue = 0;
   U8 alpha = 255;

   constexpr ColorI() = default;
   constexpr ColorI(U8 r, U8 g, U8 b, U8 a = 255) : red(r), green(g), blue(b), alpha(a) {}

   ColorF toColorF() const;
   bool operator==(const ColorI&) const = default;
};

class ColorF
{
public:
   F32 red = 0.0f;
   F32 green = 0.0f;
   F32 blue = 0.0f;
   F32 alpha = 1.0f;

   constexpr ColorF() = default;
   constexpr ColorF(F32 r, F32 g, F32 b, F32 a = 1.0f) : red(r), green(g), blue(b), alpha(a) {}

   /// Each component becomes the low 8 bits of truncate(c * 255 + 0.5): components
   /// outside 0..1 wrap rather than clamp.
   ColorI toColorI() const;
   bool operator==(const ColorF&) const = default;
};

/// Byte of a colour component with the wrapping of ColorF::toColorI.
U8 colorComponentToByte(F32 component);
/// A byte as a component: byte * (1/255) in single precision.
F32 colorByteToComponent(U8 byte);

inline ColorF ColorI::toColorF() const
{
   return ColorF(colorByteToComponent(red), colorByteToComponent(green), colorByteToComponent(blue),
                 colorByteToComponent(alpha));
}

inline ColorI ColorF::toColorI() const
{
   return ColorI(colorComponentToByte(red), colorComponentToByte(green), colorComponentToByte(blue),
                 colorComponentToByte(alpha));
}
