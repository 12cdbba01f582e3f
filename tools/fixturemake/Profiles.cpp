/*
 * Builds ICC profiles in memory with Little CMS and returns each one as the bytes of a saved
 * profile. The RGB and grey profiles come from a white point, primaries and a tone curve. The CMYK
 * profile is assembled by hand from a header, tags and two sampled lookup tables, one from inks to
 * Lab and one back. Those tables are filled by samplers that convert through a built-in sRGB
 * profile, using one pair of transforms passed to them as cargo. Every public maker ends in Save,
 * which serialises the profile and closes its handle, so no handle is used once its bytes are
 * returned.
 */
#include "tools/fixturemake/Profiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <lcms2.h>

namespace fixtures {
namespace {

// Asks for the size with a null buffer first, then saves into a vector of exactly that size. The
// profile is closed afterwards, so the caller's handle is used up.
std::vector<std::uint8_t> Save(cmsHPROFILE profile) {
  if (!profile) throw std::runtime_error("profile not made");
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) throw std::runtime_error("profile not saved");
  cmsCloseProfile(profile);
  return bytes;
}

void Describe(cmsHPROFILE profile, const char* text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(mlu, "en", "US", text);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
  cmsWriteTag(profile, cmsSigCopyrightTag, mlu);
  cmsMLUfree(mlu);
}

// The three channels share one curve and a D65 white. The curve is freed once the profile exists,
// so callers hand over a curve they no longer own.
std::vector<std::uint8_t> Rgb(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve, const char* name) {

  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  Describe(profile, name);
  return Save(profile);
}

// This is a type 4 parametric curve: Y = (aX + b)^g from X = d upward and Y = cX below it, with g,
// a, b, c, d in that order. At X = 0.5 it gives (0.5/1.055 + 0.055/1.055)^2.4, about 0.214.
cmsToneCurve* SrgbCurve() {
  const cmsFloat64Number parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

// Models dot gain: the printed coverage is the nominal one, clamped to 0..1 and raised to the
// power 0.7, so half coverage prints as about 0.616.
double Ink(double coverage) { return std::pow(std::clamp(coverage, 0.0, 1.0), 0.7); }

// CMYK (0..1) to encoded sRGB through the inks' model.
void CmykToRgb(const double cmyk[4], double rgb[3]) {
  // Black and each chromatic ink filter the light by multiplying. Cyan at 0.5 alone gives R = 1 -
  // 0.616 = 0.384, with G and B left at 1.
  const double k = Ink(cmyk[3]);
  for (int i = 0; i < 3; ++i) rgb[i] = (1 - Ink(cmyk[i])) * (1 - k);
}

// Holds the two sRGB-to-Lab transforms that the samplers share through their cargo pointer.
// CmykProfile creates them and deletes them.
struct Transforms {
  cmsHTRANSFORM rgbToLab, labToRgb;
};

// Fills one grid point of the inks-to-Lab table. The 16-bit inks are scaled to 0..1, mixed to
// sRGB, converted to Lab and stored in 16-bit Lab encoding. Returning 1 lets the sampling go on.
int CmykToLabSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  auto* t = static_cast<Transforms*>(cargo);
  double cmyk[4], rgb[3];
  for (int i = 0; i < 4; ++i) cmyk[i] = in[i] / 65535.0;
  CmykToRgb(cmyk, rgb);
  cmsCIELab lab;
  cmsDoTransform(t->rgbToLab, rgb, &lab, 1);
  cmsFloat2LabEncoded(out, &lab);
  return 1;
}

// Inverts the ink model for one Lab grid point. The sRGB result is clamped, black takes the
// darkest share, the rest is split over C, M and Y, and then the dot gain is undone. For example,
// R = 0.384 with G = B = 1 gives black 0 and cyan 0.616, which the power 1/0.7 turns back into
// 0.5.
int LabToCmykSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  auto* t = static_cast<Transforms*>(cargo);
  cmsCIELab lab;
  cmsLabEncoded2Float(&lab, in);
  double rgb[3];
  cmsDoTransform(t->labToRgb, &lab, rgb, 1);
  for (double& v : rgb) v = std::clamp(v, 0.0, 1.0);
  const double darkest = 1 - std::max({rgb[0], rgb[1], rgb[2]});
  double inks[4] = {0, 0, 0, darkest};
  // For pure black, darkest is 1, so the chromatic inks are set to 0 instead of dividing by zero.
  for (int i = 0; i < 3; ++i) inks[i] = darkest >= 1 ? 0 : (1 - rgb[i] - darkest) / (1 - darkest);
  for (int i = 0; i < 4; ++i) {
    const double coverage = std::pow(std::clamp(inks[i], 0.0, 1.0), 1 / 0.7);
    out[i] = static_cast<cmsUInt16Number>(std::lround(coverage * 65535));
  }
  return 1;
}

}  // namespace

std::vector<std::uint8_t> SrgbProfile() { return Save(cmsCreate_sRGBProfile()); }

// The index divided by 1023 runs from 0 to 1. Each step is decoded with the sRGB formula and
// scaled to 16 bits, so entry 0 is 0 and entry 1023 is 65535.
std::vector<std::uint8_t> TabulatedSrgbProfile() {
  std::vector<cmsUInt16Number> table(1024);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double v = static_cast<double>(i) / static_cast<double>(table.size() - 1);
    const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    table[i] = static_cast<cmsUInt16Number>(std::lround(linear * 65535));
  }
  cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(table.size()), table.data());
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries = {{0.640, 0.330, 1}, {0.300, 0.600, 1}, {0.150, 0.060, 1}};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  // A single curve allocation backs all three channels, so it is freed once.
  cmsFreeToneCurve(curve);
  // The colorants as version 2 profiles commonly print them, rounded otherwise than ours.
  const cmsCIEXYZ colorants[3] = {
      {0.436066, 0.222488, 0.013916}, {0.385147, 0.716873, 0.097076}, {0.143066, 0.060608, 0.714096}};
  // These overwrite the colorant tags that the profile received from the chromaticities.
  cmsWriteTag(profile, cmsSigRedColorantTag, &colorants[0]);
  cmsWriteTag(profile, cmsSigGreenColorantTag, &colorants[1]);
  cmsWriteTag(profile, cmsSigBlueColorantTag, &colorants[2]);
  cmsSetProfileVersion(profile, 2.1);
  Describe(profile, "sRGB as a table (test)");
  return Save(profile);
}

std::vector<std::uint8_t> DisplayP3Profile() {
  const cmsCIExyYTRIPLE p3 = {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
  return Rgb(p3, SrgbCurve(), "Display P3 (test)");
}

std::vector<std::uint8_t> AdobeRgbProfile() {
  const cmsCIExyYTRIPLE adobe = {{0.640, 0.330, 1}, {0.210, 0.710, 1}, {0.150, 0.060, 1}};
  return Rgb(adobe, cmsBuildGamma(nullptr, 563.0 / 256.0), "Adobe RGB (1998) (test)");
}

std::vector<std::uint8_t> GrayGammaProfile(double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  Describe(profile, "Grey (test)");
  return Save(profile);
}

// grid is the number of points along each side of the inks-to-Lab table. The Lab-to-inks table
// uses 2*grid - 1 points, so 9 gives 17 and 3 gives 5.
std::vector<std::uint8_t> CmykProfile(unsigned grid) {
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  Transforms t{cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
               cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0)};

  // Builds an output-class CMYK profile with Lab as its connection space and a D50 media white,
  // set field by field instead of from primaries.
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
  Describe(profile, "CMYK with dot gain (test)");
  cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());

  cmsPipeline* toLab = cmsPipelineAlloc(nullptr, 4, 3);
  cmsStage* forward = cmsStageAllocCLut16bit(nullptr, grid, 4, 3, nullptr);
  cmsStageSampleCLut16bit(forward, CmykToLabSampler, &t, 0);
  // The v4 table types want curves on both sides of the grid, here straight ones.
  cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  cmsPipelineInsertStage(toLab, cmsAT_END, forward);
  cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsPipeline* toCmyk = cmsPipelineAlloc(nullptr, 3, 4);
  cmsStage* backward = cmsStageAllocCLut16bit(nullptr, 2 * grid - 1, 3, 4, nullptr);
  cmsStageSampleCLut16bit(backward, LabToCmykSampler, &t, 0);
  cmsPipelineInsertStage(toCmyk, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsPipelineInsertStage(toCmyk, cmsAT_END, backward);
  cmsPipelineInsertStage(toCmyk, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  // The same pipelines serve all three rendering intents. The tags hold copies, so the pipelines,
  // transforms and helper profiles are all released before saving.
  for (auto tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag}) cmsWriteTag(profile, tag, toLab);
  for (auto tag : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}) cmsWriteTag(profile, tag, toCmyk);
  cmsPipelineFree(toLab);
  cmsPipelineFree(toCmyk);
  cmsDeleteTransform(t.rgbToLab);
  cmsDeleteTransform(t.labToRgb);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return Save(profile);
}

}  // namespace fixtures
