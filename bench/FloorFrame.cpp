/*
 * Draws one fixed picture of four quadrants into a memory surface and times it. The constructor
 * does the slow work once (surface, renderer, number textures) and returns at the first step it
 * cannot go on from. ready() then tells whether everything is there, and has to be asked before
 * draw(), which checks nothing itself. floorFrameMicros() goes through that order: build, ask,
 * warm up, time.
 */
#include "FloorFrame.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct FloorFrame::Impl {
    int w = 0, h = 0;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* digits[4] = {};
    bool ttfStarted = false;

    // Textures go before the renderer that made them, and the renderer before the surface it draws
    // into. Each is tested because construction may have stopped part-way.
    ~Impl() {
        for (SDL_Texture* t : digits)
            if (t) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ttfStarted) TTF_Quit();
    }
};

FloorFrame::FloorFrame(int width, int height) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.w = width, m.h = height;
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m.surface) return;
    m.renderer = SDL_CreateSoftwareRenderer(m.surface);
    if (!m.renderer) return;
    m.ttfStarted = TTF_Init() == 0;
    if (!m.ttfStarted) return;
    TTF_Font* font = TTF_OpenFont(TR_BENCH_FONT, height / 8);
    if (!font) return;
    for (int i = 0; i < 4; ++i) {
        SDL_Surface* text =
            TTF_RenderUTF8_Blended(font, std::to_string(10 + i * 7).c_str(), {255, 255, 255, 255});
        // A label that fails leaves its slot null, which is how ready() learns of it.
        if (!text) continue;
        m.digits[i] = SDL_CreateTextureFromSurface(m.renderer, text);
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
}

FloorFrame::~FloorFrame() = default;

bool FloorFrame::ready() const {
    for (SDL_Texture* t : impl_->digits)
        if (!t) return false;
    return impl_->renderer != nullptr;
}

void FloorFrame::draw() {
    Impl& m = *impl_;
    static const SDL_Color zones[4] = {
        {230, 70, 70, 255}, {70, 140, 230, 255}, {80, 190, 100, 255}, {240, 190, 60, 255}};
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row: at 540x960, i = 3 gives x 270, y 480, 270 wide
        // and 480 high.
        SDL_Rect zone{(i % 2) * m.w / 2, (i / 2) * m.h / 2, m.w / 2, m.h / 2};
        SDL_SetRenderDrawColor(m.renderer, zones[i].r, zones[i].g, zones[i].b, 255);
        SDL_RenderFillRect(m.renderer, &zone);
    }
    for (int i = 0; i < 4; ++i) {
        int tw = 0, th = 0;
        SDL_QueryTexture(m.digits[i], nullptr, nullptr, &tw, &th);
        SDL_Rect at{(i % 2) * m.w / 2 + (m.w / 2 - tw) / 2, (i / 2) * m.h / 2 + (m.h / 2 - th) / 2, tw, th};
        // The two far players read their numbers upside down from their side of the screen.
        SDL_RenderCopyEx(m.renderer, m.digits[i], nullptr, &at, i < 2 ? 180.0 : 0.0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(m.renderer);
}

double floorFrameMicros(int width, int height) {
    FloorFrame floor(width, height);
    // Zero means nothing was measured, so a caller must test for it before dividing by the result.
    if (!floor.ready()) return 0;
    for (int i = 0; i < 10; ++i)
        floor.draw();
    std::vector<double> rounds;
    constexpr int kFrames = 40;
    for (int r = 0; r < 7; ++r) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            floor.draw();
        rounds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
            kFrames);
    }
    // Of seven rounds the median is at index 3, and nth_element puts just that one in place. One
    // round slowed by other work hardly moves it, as it would a mean.
    std::nth_element(rounds.begin(), rounds.begin() + rounds.size() / 2, rounds.end());
    return rounds[rounds.size() / 2];
}

}  // namespace bench
