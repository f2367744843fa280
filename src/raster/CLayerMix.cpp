/*
 * Applies a layer mix mode to any pairing of navigators, constant values and whole images. The
 * navigator forms wrap each operand as a source, so one RunMix template per pixel family covers
 * every pairing. That template selects the procedure for the mode, with WithMode handling dissolve
 * and unknown modes, and a walk applies it over the destination. The image forms go through
 * MixImages, which is given a lambda that calls the matching navigator form.
 */
#include "raster/CLayerMix.h"

#include "raster/CMixRow.h"
#include "raster/CMixWalk.h"

thread_local CLayerMix::CMixRandom CLayerMix::m_rndRand;

namespace {

// Runs walk with the pixel procedure of the mode. Dissolve gets a random
// source of this call's own, so concurrent calls share nothing and each
// call's result is reproducible; an unknown mode gives kErrBadParam.
template <class T, class TGet, class TDissolve, class TWalk>
int WithMode(int nMode, TGet fnGet, TDissolve fnDissolve, TWalk walk)
{
    // Dissolve is caught before the lookup because its two-argument procedure would step the
    // thread's shared source. The local source starts at (0, 0), so its first Next() gives 214013
    // ^ 0x9E3779B9 = 0x9E343A44 in every call. Capturing it by reference keeps one running
    // sequence for the whole walk.
    if (nMode == CLayerMix::eDissolve) {
        CLayerMix::CMixRandom rnd;
        return walk([&rnd, fnDissolve](const T& top, const T& bottom) { return fnDissolve(top, bottom, rnd); });
    }
    const auto fn = fnGet(nMode);
    if (!fn)
        return kErrBadParam;
    return walk(fn);
}

// The 32-bit family over sources of CPixel: rows through the mode's row
// procedure where it has one.
template <class STop, class SBottom>
int RunMix32(CImNav* pDest, const STop& top, const SBottom& bottom, int nMode)
{
    // Modes without a row procedure, including unknown ones, fall through to WithMode, which
    // rejects a mode that has no pixel procedure either.
    if (const MixRow::RowProc pRow = MixRow::ForMode(nMode))
        return MixRowWalk<CPixel>(pDest, top, bottom, pRow, CLayerMix::GetMixFunction(nMode));
    // The lambda picks the three-argument overload; the bare name Dissolve is ambiguous as a
    // template argument.
    const auto fnDissolve = [](CPixel t, CPixel b, CLayerMix::CMixRandom& rnd) { return CLayerMix::Dissolve(t, b, rnd); };
    // The pixel type is named explicitly because no argument lets the compiler deduce it. The walk
    // takes auto, since fn is a closure for dissolve and a plain function pointer for the other
    // modes.
    return WithMode<CPixel>(nMode, CLayerMix::GetMixFunction, fnDissolve,
                            [&](auto fn) { return MixWalk<CPixel>(pDest, top, bottom, fn); });
}

template <class STop, class SBottom>
int RunMix64(CImNav64* pDest, const STop& top, const SBottom& bottom, int nMode)
{
    const auto fnDissolve = [](const CPixel64& t, const CPixel64& b, CLayerMix::CMixRandom& rnd) {
        return CLayerMix::Dissolve64(t, b, rnd);
    };
    return WithMode<CPixel64>(nMode, CLayerMix::GetMixFunction64, fnDissolve,
                              [&](auto fn) { return MixWalk<CPixel64>(pDest, top, bottom, fn); });
}

// Mono words read straight from the 32-bit elements.
template <class STop, class SBottom>
int RunMixMono(CImNav* pDest, const STop& top, const SBottom& bottom, int nMode)
{
    // T and b are whole mono words here, so alpha and grey reach the procedure together in one
    // unsigned.
    const auto fnDissolve = [](unsigned t, unsigned b, CLayerMix::CMixRandom& rnd) {
        return CLayerMix::DissolveMono(t, b, rnd);
    };
    return WithMode<unsigned>(nMode, CLayerMix::GetMixFunctionMono, fnDissolve,
                              [&](auto fn) { return MixWalk<unsigned>(pDest, top, bottom, fn); });
}

using Nav32 = TNavSource<CPixel, CImNav>;
using Nav64 = TNavSource<CPixel64, CImNav64>;
using NavMono = TNavSource<unsigned, CImNav>;

} // namespace

int CLayerMix::Mix(CImNav* pDest, CImNav* pTop, CImNav* pBottom, int nMode)
{
    return RunMix32(pDest, Nav32{pTop}, Nav32{pBottom}, nMode);
}

int CLayerMix::Mix(CImNav* pDest, CImNav* pTop, CPixel pxBottom, int nMode)
{
    // The constant takes the place of a navigator as the bottom source, so a flat colour needs no
    // image of its own.
    return RunMix32(pDest, Nav32{pTop}, TValueSource<CPixel>{pxBottom}, nMode);
}

int CLayerMix::Mix(CImNav* pDest, CPixel pxTop, CImNav* pBottom, int nMode)
{
    return RunMix32(pDest, TValueSource<CPixel>{pxTop}, Nav32{pBottom}, nMode);
}

int CLayerMix::Mix(CImage* pDest, CImage* pTop, CImage* pBottom, int nMode)
{
    // The navigator arguments select the navigator overload of Mix, so this does not call itself
    // again.
    return MixImages<CImNav>(pDest, pTop, pBottom,
                             [nMode](CImNav* d, CImNav* t, CImNav* b) { return Mix(d, t, b, nMode); });
}

int CLayerMix::Mix64(CImNav64* pDest, CImNav64* pTop, CImNav64* pBottom, int nMode)
{
    return RunMix64(pDest, Nav64{pTop}, Nav64{pBottom}, nMode);
}

int CLayerMix::Mix64(CImNav64* pDest, CImNav64* pTop, const CPixel64& pxBottom, int nMode)
{
    return RunMix64(pDest, Nav64{pTop}, TValueSource<CPixel64>{pxBottom}, nMode);
}

int CLayerMix::Mix64(CImNav64* pDest, const CPixel64& pxTop, CImNav64* pBottom, int nMode)
{
    return RunMix64(pDest, TValueSource<CPixel64>{pxTop}, Nav64{pBottom}, nMode);
}

int CLayerMix::Mix64(CImage64* pDest, CImage64* pTop, CImage64* pBottom, int nMode)
{
    return MixImages<CImNav64>(pDest, pTop, pBottom,
                               [nMode](CImNav64* d, CImNav64* t, CImNav64* b) { return Mix64(d, t, b, nMode); });
}

int CLayerMix::MixMono(CImNav* pDest, CImNav* pTop, CImNav* pBottom, int nMode)
{
    // The navigators are the 32-bit ones, but their elements are taken as unsigned words:
    // 0xFFFF8000 is alpha 65535 over grey 32768, not four 8-bit channels.
    return RunMixMono(pDest, NavMono{pTop}, NavMono{pBottom}, nMode);
}

int CLayerMix::MixMono(CImNav* pDest, CImNav* pTop, unsigned nBottom, int nMode)
{
    return RunMixMono(pDest, NavMono{pTop}, TValueSource<unsigned>{nBottom}, nMode);
}

int CLayerMix::MixMono(CImNav* pDest, unsigned nTop, CImNav* pBottom, int nMode)
{
    return RunMixMono(pDest, TValueSource<unsigned>{nTop}, NavMono{pBottom}, nMode);
}

int CLayerMix::MixMono(CImage* pDest, CImage* pTop, CImage* pBottom, int nMode)
{
    // The images serve as storage for mono words; mixing the same images with Mix would treat the
    // bits as colour channels and give other results.
    return MixImages<CImNav>(pDest, pTop, pBottom,
                             [nMode](CImNav* d, CImNav* t, CImNav* b) { return MixMono(d, t, b, nMode); });
}
