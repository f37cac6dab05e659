#include "winapp/logo_windows.h"

#include <wincodec.h>

#include <vector>

#include "winapp/resource_ids.h"

namespace quorvex::win {
namespace {

constexpr UINT kMaxSide = 2048;

template <typename T>
struct Released {
    T* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

IWICImagingFactory* Factory() {
    static IWICImagingFactory* factory = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IWICImagingFactory* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(&made))))
            return static_cast<IWICImagingFactory*>(nullptr);
        return made;
    }();
    return factory;
}

// The decoder's first frame over black, as a top-down 32-bit bitmap.
HBITMAP FromDecoder(IWICBitmapDecoder* decoder) {
    Released<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, &frame))) return nullptr;
    Released<IWICFormatConverter> converter;
    if (FAILED(Factory()->CreateFormatConverter(&converter))) return nullptr;
    if (FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide)
        return nullptr;
    std::vector<BYTE> pixels(std::size_t(width) * height * 4);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(pixels.size()), pixels.data()))) return nullptr;
    // Premultiplied: over black the colour is what is stored; alpha goes.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) std::copy(pixels.begin(), pixels.end(), static_cast<BYTE*>(bits));
    return bitmap;
}

HBITMAP FromFile(const std::wstring& path) {
    Released<IWICBitmapDecoder> decoder;
    if (FAILED(Factory()->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                    WICDecodeMetadataCacheOnDemand, &decoder)))
        return nullptr;
    return FromDecoder(decoder.p);
}

HBITMAP FromResource() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(QUORVEX_LOGO), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const DWORD size = SizeofResource(nullptr, found);
    void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) return nullptr;
    Released<IWICStream> stream;
    if (FAILED(Factory()->CreateStream(&stream))) return nullptr;
    if (FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(data), size))) return nullptr;
    Released<IWICBitmapDecoder> decoder;
    if (FAILED(Factory()->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
        return nullptr;
    return FromDecoder(decoder.p);
}

}  // namespace

HBITMAP LoadLogo(const std::wstring& path) {
    if (Factory() == nullptr) return nullptr;
    if (HBITMAP bitmap = FromFile(path)) return bitmap;
    return FromResource();
}

}  // namespace quorvex::win
