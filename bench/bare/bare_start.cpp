// The least a program with our libraries does to show a first frame: an off-screen software
// renderer, a font opened and one line drawn with it, presented once. Start-up is measured
// against it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>

int main(int argc, char** argv) {
    int w = argc > 2 ? std::atoi(argv[1]) : 540, h = argc > 2 ? std::atoi(argv[2]) : 960;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(TR_BENCH_FONT, 48);
    if (!font) return 1;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Tap Race", {255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (!texture) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect at{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}
