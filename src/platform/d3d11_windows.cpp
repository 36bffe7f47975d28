// Direct3D 11 on Windows: the device and swap chain of a window, its
// textures and the read-back of what it drew. d3d11.dll and the HLSL
// compiler are loaded from the system folder when first asked for.
#include "platform/d3d11.h"

#include <windows.h>
#include <d3d11.h>
#include <d3dcompiler.h>

#include <cstdio>
#include <cstring>

#include "platform/shared_library.h"

namespace tidewell::platform {

namespace {

using CreateDeviceAndSwapChainFn = HRESULT(WINAPI*)(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT,
                                                     const D3D_FEATURE_LEVEL*, UINT, UINT, const DXGI_SWAP_CHAIN_DESC*,
                                                     IDXGISwapChain**, ID3D11Device**, D3D_FEATURE_LEVEL*,
                                                     ID3D11DeviceContext**);

// Releases the one reference held and nulls the pointer, so a second call on the same field, as in
// the destructor after a failed BeginFrame, does nothing.
template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Formats the code as eight hex digits after 0x, as in "0x80004001", which with its terminator
// fits the 16 bytes.
std::string hresult(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// The HLSL compiler: the one of Windows 8.1 and later, else an older one a
// DirectX runtime installed; null when there is none.
pD3DCompile shaderCompiler() {
    // The static lambda runs once, on the first call from any thread, and its result is kept,
    // including a null one. A compiler that appears later is therefore not seen. The names are
    // tried newest first.
    static const pD3DCompile compile = [] {
        for (const char* name : {"d3dcompiler_47.dll", "d3dcompiler_46.dll", "d3dcompiler_43.dll"}) {
            SharedLibrary library = OpenSharedLibrary(name);
            // A name that does not load is skipped, and the next, older one is tried.
            if (!library.handle) continue;
            if (void* fn = SharedLibrarySymbol(library, "D3DCompile")) return reinterpret_cast<pD3DCompile>(fn);
        }
        return pD3DCompile{};
    }();
    return compile;
}

// Owns the one reference each to the swap chain, device and context that Create got. The render
// target view is made by BeginFrame and remade when the size changes.
class Surface final : public D3D11Surface {
public:
    Surface(IDXGISwapChain* swap, ID3D11Device* device, ID3D11DeviceContext* context)
        : swap_(swap), device_(device), context_(context) {}

    // The context is unbound first so that it no longer holds the view while the references are
    // dropped.
    ~Surface() override {
        if (context_) context_->OMSetRenderTargets(0, nullptr, nullptr);
        release(target_);
        release(context_);
        release(swap_);
        release(device_);
    }

    void* Device() const override { return device_; }
    void* Context() const override { return context_; }

    bool BeginFrame(int width, int height, const float colour[3]) override {
        if (width <= 0 || height <= 0) return false;
        // width_ starts at 0 and target_ at null, so the first call always builds the target.
        // After a failure target_ stays null and the next call tries again.
        if (width != width_ || height != height_ || !target_) {
            // ResizeBuffers needs every reference to the back buffer gone, so the view is unbound
            // and released before it is called.
            context_->OMSetRenderTargets(0, nullptr, nullptr);
            release(target_);
            // A buffer count of 0 and DXGI_FORMAT_UNKNOWN keep the chain's count and its R8G8B8A8
            // format.
            HRESULT hr = swap_->ResizeBuffers(0, static_cast<UINT>(width), static_cast<UINT>(height),
                                              DXGI_FORMAT_UNKNOWN, 0);
            if (FAILED(hr)) return false;
            ID3D11Texture2D* back = nullptr;
            if (FAILED(swap_->GetBuffer(0, IID_PPV_ARGS(&back)))) return false;
            hr = device_->CreateRenderTargetView(back, nullptr, &target_);
            // The view keeps its own reference to the buffer, so this one is dropped whether or
            // not the view was made.
            back->Release();
            if (FAILED(hr)) return false;
            // The size is recorded only once the view exists, so a failed resize is retried at the
            // same size.
            width_ = width;
            height_ = height;
        }
        const float clear[4] = {colour[0], colour[1], colour[2], 1.0f};
        context_->OMSetRenderTargets(1, &target_, nullptr);
        context_->ClearRenderTargetView(target_, clear);
        return true;
    }

    void Present() override {
        // Occluded (minimised, locked) or not, the next frame is drawn when
        // something changes; nothing is to be done here.
        swap_->Present(1, 0);
    }

    // The pixels must be tightly packed rows of width × 4 bytes (64 wide gives a pitch of 256).
    // Sizes are not checked; a failure in CreateTexture2D gives 0.
    std::uintptr_t CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        D3D11_TEXTURE2D_DESC desc{};
        desc.Width = static_cast<UINT>(width);
        desc.Height = static_cast<UINT>(height);
        desc.MipLevels = 1;
        desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D11_USAGE_DEFAULT;
        desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        D3D11_SUBRESOURCE_DATA data{};
        data.pSysMem = rgba;
        data.SysMemPitch = desc.Width * 4;
        ID3D11Texture2D* texture = nullptr;
        if (FAILED(device_->CreateTexture2D(&desc, &data, &texture))) return 0;
        D3D11_SHADER_RESOURCE_VIEW_DESC view{};
        view.Format = desc.Format;
        view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
        view.Texture2D.MipLevels = 1;
        ID3D11ShaderResourceView* resource = nullptr;
        HRESULT hr = device_->CreateShaderResourceView(texture, &view, &resource);
        texture->Release();  // the view holds it
        // The integer is the view pointer, and the caller owns its one reference until it is
        // handed to DestroyTexture.
        return SUCCEEDED(hr) ? reinterpret_cast<std::uintptr_t>(resource) : 0;
    }

    void DestroyTexture(std::uintptr_t texture) override {
        // A 0, the failure value of CreateTexture, is ignored.
        if (texture) reinterpret_cast<ID3D11ShaderResourceView*>(texture)->Release();
    }

    std::optional<std::vector<std::uint8_t>> ReadBackBuffer(int* width, int* height) override {
        ID3D11Texture2D* back = nullptr;
        if (FAILED(swap_->GetBuffer(0, IID_PPV_ARGS(&back)))) return std::nullopt;
        D3D11_TEXTURE2D_DESC desc{};
        back->GetDesc(&desc);
        // The back buffer cannot be mapped by the CPU, so a staging copy is made with the same
        // size and format. CopyResource needs that match.
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        ID3D11Texture2D* staging = nullptr;
        HRESULT hr = device_->CreateTexture2D(&desc, nullptr, &staging);
        if (FAILED(hr)) {
            back->Release();
            return std::nullopt;
        }
        context_->CopyResource(staging, back);
        back->Release();
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (FAILED(context_->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
            staging->Release();
            return std::nullopt;
        }
        // Mapped rows may be padded, with RowPitch above Width × 4, so each row is copied on its
        // own into the packed result. For example, 100 pixels wide is 400 bytes per row, whatever
        // the pitch.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(desc.Width) * desc.Height * 4);
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * desc.Width * 4,
                        static_cast<const std::uint8_t*>(mapped.pData) + static_cast<std::size_t>(y) * mapped.RowPitch,
                        static_cast<std::size_t>(desc.Width) * 4);
        // It is unmapped before release, and width and height are set only on success.
        context_->Unmap(staging, 0);
        staging->Release();
        *width = static_cast<int>(desc.Width);
        *height = static_cast<int>(desc.Height);
        return pixels;
    }

private:
    IDXGISwapChain* swap_ = nullptr;
    ID3D11Device* device_ = nullptr;
    ID3D11DeviceContext* context_ = nullptr;
    ID3D11RenderTargetView* target_ = nullptr;
    // The size the current target was made for.
    int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<D3D11Surface> D3D11Surface::Create(void* window, Driver driver, std::string* error) {
    // Writes the reason only when error is non-null; the nullptr it returns becomes an empty
    // unique_ptr.
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // d3d11.dll is opened once and kept for the process. A failed open is kept too, so every later
    // call fails with the same reason.
    static const SharedLibrary d3d11 = OpenSharedLibrary("d3d11.dll");
    if (!d3d11.handle) return fail(d3d11.error.value_or("d3d11.dll cannot be loaded"));
    auto create = reinterpret_cast<CreateDeviceAndSwapChainFn>(
        SharedLibrarySymbol(d3d11, "D3D11CreateDeviceAndSwapChain"));
    if (!create) return fail("d3d11.dll has no D3D11CreateDeviceAndSwapChain");
    // The renderer compiles its two small shaders when it starts.
    if (!shaderCompiler()) return fail("no HLSL compiler (d3dcompiler_47.dll)");

    // The buffer width and height are left 0, so DXGI takes them from the window's client area.
    // BeginFrame resizes later.
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferCount = 2;
    desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.OutputWindow = static_cast<HWND>(window);
    desc.SampleDesc.Count = 1;
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    // The renderer's shaders are of model 4: feature level 10.0 suffices.
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0};
    IDXGISwapChain* swap = nullptr;
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    D3D_FEATURE_LEVEL level{};
    // A null adapter uses the default one. The levels are tried highest first; the level reached
    // is not used afterwards.
    HRESULT hr = create(nullptr, driver == Driver::Hardware ? D3D_DRIVER_TYPE_HARDWARE : D3D_DRIVER_TYPE_WARP,
                        nullptr, 0, levels, static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION, &desc, &swap,
                        &device, &level, &context);
    if (FAILED(hr)) return fail("D3D11CreateDeviceAndSwapChain failed with " + hresult(hr));
    // The surface takes over the three references the call returned.
    return std::make_unique<Surface>(swap, device, context);
}

}  // namespace tidewell::platform

// The renderer of Dear ImGui calls D3DCompile by name; it is answered here
// from the compiler found at run time, so that the program does not need one
// to start.
extern "C" HRESULT WINAPI D3DCompile(const void* data, SIZE_T size, const char* name, const D3D_SHADER_MACRO* defines,
                                     ID3DInclude* include, const char* entry, const char* target, UINT flags,
                                     UINT effectFlags, ID3DBlob** code, ID3DBlob** errors) {
    pD3DCompile compile = tidewell::platform::shaderCompiler();
    // E_NOTIMPL reports the missing compiler as the call's failure instead of calling a null
    // pointer.
    if (!compile) return E_NOTIMPL;
    return compile(data, size, name, defines, include, entry, target, flags, effectFlags, code, errors);
}
