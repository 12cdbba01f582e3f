// Little CMS's functions as the colour conversion calls them: only pictures that carry a
// colour profile need the library, so a run without one does not load it.
#include <lcms2.h>

#include "platform/graphics/formats/OnDemandLibrary.h"

PIPSNIP_ON_DEMAND_LIBRARY(Lcms, PIPSNIP_LCMS2_SONAME, "Colour-profiled")

#define FORWARD(...) PIPSNIP_FORWARD(Lcms(), __VA_ARGS__)

extern "C" {
FORWARD(cmsHPROFILE, cmsOpenProfileFromMem, (const void* memory, cmsUInt32Number size), (memory, size))
FORWARD(cmsBool, cmsCloseProfile, (cmsHPROFILE profile), (profile))
FORWARD(cmsHPROFILE, cmsCreate_sRGBProfile, (void), ())
FORWARD(cmsColorSpaceSignature, cmsGetColorSpace, (cmsHPROFILE profile), (profile))
FORWARD(cmsHTRANSFORM, cmsCreateTransform,
        (cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output, cmsUInt32Number outputFormat,
         cmsUInt32Number intent, cmsUInt32Number flags),
        (input, inputFormat, output, outputFormat, intent, flags))
FORWARD(void, cmsDeleteTransform, (cmsHTRANSFORM transform), (transform))
FORWARD(void, cmsDoTransform, (cmsHTRANSFORM transform, const void* in, void* out, cmsUInt32Number count),
        (transform, in, out, count))
#undef FORWARD
}
