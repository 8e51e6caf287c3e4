// Our episodes. Together they use every command of the line language: dialogue with and without
// expressions, hidden and aliased names, characters and expressions, the three scene changes,
// covers, the camera, CGs, hue sets, every post-processing setting, weather, both tracks with
// their volumes, sounds, waits, marks, branches, a question with a conditional answer, a repeated
// block stopped by break, and both wait-mode regions. Dialogue lines leave their text to the
// localisation (StoryLines), so that the game speaks the player's language.
#include "tools/content/Story.h"

#include "tools/content/Music.h"

#include <cairo.h>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Tools::Content {

// A script's key is also its episode's Key in WriteStoryCatalogue, its Name in WriteStoryList and
// the prefix of its lines in StoryLines, so a rename must reach all of them. Episodes also depend
// on each other through marks: main_story_1_5 sets main_story_1_5.read to 1, which the secret
// choice of main_story_1_6 tests, and route_1_6, set there, picks a branch in main_story_1_7.
std::vector<StoryScript> StoryScripts() {
    // The number that ends a say command selects its text by id, not by position: say:lwy|smile|3
    // in main_story_1_5 belongs to main_story_1_5.say3, and id 8 comes after 9 and 10 because it
    // follows the branches. An option such as train belongs to main_story_1_5.choicetrain and to
    // the choice block of the same name.
    return {
        {"main_story_1_5", R"(// Chapter 1, episode 5: the station in the rain.
##story:main_story_1_5
##cover:0,0,0|0
##scene:station|0
##bgm:rain_theme
##bgs:rain_loop
##volume_bgs:0.6
##weather:rainy|0.7
##vignette:0.4|0
##cover:0,0,0,0|1
##say:pb|1
##chara:lwy
##say:lwy|2
##say:lwy|smile|3
##chara:lwy+ss
##say:ss|4
##emotion:lwy|surprised
##say:lwy|5
##snd:door
##depth:2|0.5
##say:ss?|6
##say:ss,masked|7
##depth:10|0.5
##question:wait|wait
|train
|walk
##choice:train
##mark:route_1_5|train
##say:lwy|9
##end_choice
##choice:walk
##mark:route_1_5|walk
##say:ss|smile|10
##end_choice
##hue:dusk|1.5
##say:lwy|default|8
##mark:main_story_1_5.read|1
##hide_dialog
##cover:0,0,0|1
##vignette:0|0
##stop_bgs
##stop_bgm
)"},
        {"main_story_1_6", R"(// Chapter 1, episode 6: the signal tower (after the anomaly).
##story:main_story_1_6
##scene:tower_night|2
##bgm:signal_theme
##weather:clear
##hue:night
##chara:lwy+rbt
##say:rbt|1
##say:lwy|smile|2
##cg_create:signal|signal_cg
##cg:signal|alpha|0
##cg:signal|alpha|1|1
##cg:signal|size|1.1|2
##cg:signal|linear-x|40|1
##cam:size|1.2|1
##cam:x|30
##cam:rotate|3|0.5
##depth:1.5|0.5
##say:rbt|3
##depth:10|0.5
##task:blink|-1
##glitch:0.6|0.2
##glitch:0|0.2
##wait:0.6
##end_task
##say2:rbt|4
##wait:1
##break:blink
##say2:rbt|sad|5
##wait:0.5
##cg:signal|alpha|0|0.5
##cg_dispose:signal
##cam:size|1|0.5
##cam:rotate|0
##question:where|where
|tower
|home
|secret
##choice:tower
##mark:route_1_6|tower
##say:lwy|6
##end_choice
##choice:home
##mark:route_1_6|home
##say:lwy|sad|7
##end_choice
##choice:secret|mark,main_story_1_5.read|=|1
##mark:route_1_6|secret
##say:ss2|8
##end_choice
##if:mark,route_1_6|=|tower
##say:rbt|9
##elseif:mark,route_1_6|=|home
##say:rbt|10
##else
##say:rbt|11
##endif
##hide_dialog
##stop_bgm
)"},
        {"main_story_1_7", R"(// Chapter 1, episode 7: morning after (closing the chapter's anomaly).
##story:main_story_1_7
##cover:255,255,255|0
##scene:room_day|1
##bgm:morning_theme
##volume_bgm:0.8
##cover:255,255,255,0|1.5
##hue:day|1
##non-block
##brightness:12|1
##saturation:25|1
##vignette:0.3|1
##bloom:1.5|1
##end_non-block
##wait:1
##chara:ss+jm
##say:jm|1
##say:ss|smile|2
##emotion:jm|smile
##block
##snd:chime
##weather:rainy
##end_block
##say2:ss|3
##wait(block):1
##if:mark,route_1_6|!=|secret
##say:ss|4
##else
##say:ss2|smile|5
##endif
##chara:ss
##depth:10
##brightness:0
##saturation:0
##vignette:0
##bloom:0
##glitch:0
##weather:clear|0
##say:pb|6
##scene:room_day|0
##hide_dialog
##volume_bgm:0
##stop_bgm
)"},
    };
}

// Each say id and question option of StoryScripts needs an entry here, with the script key in
// front. Placeholders in braces must survive translation in both columns, such as {player.name} in
// main_story_1_5.say4, or {0} and {1} in story.episode, whose two values follow the key in the
// catalogue's titles.
std::vector<StoryLine> StoryLines() {
    return {
        {"main_story_1_5.say1", "The rain had not stopped for three days.", "La pluie ne s'arrêtait plus depuis trois jours."},
        {"main_story_1_5.say2", "The last train is late again.", "Le dernier train est encore en retard."},
        {"main_story_1_5.say3", "Still, I like the sound of the rain on the roof.", "Pourtant, j'aime le bruit de la pluie sur le toit."},
        {"main_story_1_5.say4", "You are still here, {player.name}?", "Tu es encore là, {player.name} ?"},
        {"main_story_1_5.say5", "You scared me! Since when have you been standing there?", "Tu m'as fait peur ! Depuis quand es-tu là ?"},
        {"main_story_1_5.say6", "Someone is at the door.", "Quelqu'un est à la porte."},
        {"main_story_1_5.say7", "Don't mind me. I only came for the timetable.", "Ne faites pas attention à moi. Je viens pour les horaires."},
        {"main_story_1_5.say8", "The sky is clearing. Let's go home.", "Le ciel se dégage. Rentrons."},
        {"main_story_1_5.choicetrain", "Wait for the last train", "Attendre le dernier train"},
        {"main_story_1_5.choicewalk", "Walk home in the rain", "Rentrer à pied sous la pluie"},
        {"main_story_1_5.say9", "Then we wait together. It cannot be much longer.", "Alors on attend ensemble. Ça ne peut plus tarder."},
        {"main_story_1_5.say10", "I have an umbrella big enough for two.", "J'ai un parapluie assez grand pour deux."},
        {"main_story_1_6.say1", "Signal received. The tower answers again.", "Signal reçu. La tour répond de nouveau."},
        {"main_story_1_6.say2", "Then the song reached it after all.", "Alors la chanson l'a atteinte, finalement."},
        {"main_story_1_6.say3", "Focus on the light. Everything else can blur.", "Regarde la lumière. Le reste peut devenir flou."},
        {"main_story_1_6.say4", "The signal flickers while I speak.", "Le signal vacille pendant que je parle."},
        {"main_story_1_6.say5", "It is fading. Choose quickly.", "Il s'éteint. Choisis vite."},
        {"main_story_1_6.choicetower", "Climb the tower", "Monter dans la tour"},
        {"main_story_1_6.choicehome", "Go back home", "Rentrer à la maison"},
        {"main_story_1_6.choicesecret", "Follow the masked traveller", "Suivre le voyageur masqué"},
        {"main_story_1_6.say6", "The stairs are wet, but the top is close.", "Les marches sont mouillées, mais le sommet est proche."},
        {"main_story_1_6.say7", "The tower can wait until tomorrow.", "La tour peut attendre demain."},
        {"main_story_1_6.say8", "You remembered me from the station.", "Tu te souviens de moi, à la gare."},
        {"main_story_1_6.say9", "From up here the whole city hums.", "D'ici, toute la ville bourdonne."},
        {"main_story_1_6.say10", "I will keep the signal warm for you.", "Je garderai le signal au chaud pour toi."},
        {"main_story_1_6.say11", "The traveller knows the way. Trust them.", "Le voyageur connaît le chemin. Fais-lui confiance."},
        {"main_story_1_7.say1", "Good morning! The rain finally stopped.", "Bonjour ! La pluie s'est enfin arrêtée."},
        {"main_story_1_7.say2", "It feels like the whole town took a deep breath.", "On dirait que toute la ville a pris une grande inspiration."},
        {"main_story_1_7.say3", "Listen, the chime of the first tram.", "Écoute, le carillon du premier tram."},
        {"main_story_1_7.say4", "Next time, let's climb the tower together.", "La prochaine fois, montons dans la tour ensemble."},
        {"main_story_1_7.say5", "Thank you for following me last night.", "Merci de m'avoir suivie hier soir."},
        {"main_story_1_7.say6", "And the chapter closes on a clear sky.", "Et le chapitre se referme sur un ciel clair."},
        {"story.chapter1.title", "Rain Over the Station", "Pluie sur la gare"},
        {"story.chapter1.subtitle", "Chapter 1", "Chapitre 1"},
        {"story.chapter1.category", "Main story", "Histoire principale"},
        {"story.episode", "Episode {0}: {1}", "Épisode {0} : {1}"},
        {"story_1_note", "A note pinned by the ticket office: the tower's signal is heard again at night.",
         "Une note épinglée au guichet : on entend de nouveau le signal de la tour la nuit."},
        {"story_1_note.tip", "Found on the station wall", "Trouvée sur le mur de la gare"},
        // The story screens' own texts and the speakers' names.
        {"MainMenu.Story", "Story", "Histoire"},
        {"Story.Locked", "locked", "verrouillé"},
        {"AVG.History", "History", "Historique"},
        {"Story.CatalogueError", "The story catalogue could not be read", "Le catalogue des histoires est illisible"},
        {"template.character.lwy", "Liwy", "Liwy"},
        {"template.character.ss", "Sasha", "Sasha"},
        {"template.character.ss.masked", "Masked traveller", "Voyageur masqué"},
        {"template.character.ss2", "Sasha", "Sasha"},
        {"template.character.rbt", "Robot", "Robot"},
        {"template.character.jm", "Station master", "Chef de gare"},
    };
}

// Nothing is synthesised here: each entry pairs a path with a function that renders when called.
// The lambdas use the song plans without capturing them, which works only because the plans are
// static and so outlive this function. The rain loop asks RainNoise for 8 seconds, which is
// 384,000 samples at 48 kHz.
std::vector<SoundEffect> StoryTracks() {
    // Eight-bar loops: the station's slow minor rain, the tower's restless signal, a bright morning.
    static const SongPlan rain{"rain_theme", "Rain Theme", 84, 4, 8, 57, true, 101, 0, 0};
    static const SongPlan signal{"signal_theme", "Signal Theme", 104, 4, 8, 50, true, 103, 0, 0};
    static const SongPlan morning{"morning_theme", "Morning Theme", 96, 4, 8, 60, false, 107, 0, 0};
    return {
        {"BGM/rain_theme", [] { return RenderSong(rain); }},
        {"BGM/signal_theme", [] { return RenderSong(signal); }},
        {"BGM/morning_theme", [] { return RenderSong(morning); }},
        {"BGS/rain_loop", [] { return RainNoise(8.0, 37); }},
    };
}

// Plain concatenation with no check of the key. WriteStoryList takes its Data values from here, so
// a script has to be stored at this path for the table to point at it.
std::string StoryScriptPath(const std::string& key) {
    return "AVG/Scripts/" + key;
}

std::string WriteStoryList() {
    // Starting from an explicit array keeps Stories a list even with no scripts, where a default
    // json value would be written as null.
    nlohmann::json stories = nlohmann::json::array();
    for (const auto& script : StoryScripts())
        stories.push_back({{"Name", script.key}, {"Data", StoryScriptPath(script.key)}});
    // The inner pair makes an object with the single member Stories. The library sorts object
    // keys, so each entry is written with Data before Name.
    return nlohmann::json{{"Stories", stories}}.dump(2) + "\n";
}

// The text is fixed and has to be kept in step by hand: the Key of each episode with IsAVG true
// must be a key of StoryScripts, and the names after @ must exist in StoryLines. story_1_note has
// no script; its text is the StoryLines entry of the same name. Indentation is part of the YAML,
// so reindenting the raw string would change the data.
std::string WriteStoryCatalogue() {
    // Song-triggered: clearing "Tidewater Signal" opens the tower episode.
    return R"(Chapters:
  - Title: "@story.chapter1.title"
    SubTitle: "@story.chapter1.subtitle"
    Category: "@story.chapter1.category"
    ImmerseTag: chapter1
    Cover: chapter1
    HideImmerse: false
    Episodes:
      - Title: "@story.episode::5::The station in the rain"
        Key: main_story_1_5
        Need: 0
        IsAVG: true
      - Title: "@story.episode::5.5::A note"
        Key: story_1_note
        Tip: story_1_note.tip
        Need: 0
        IsAVG: false
        HideCharacter: true
      - Title: "@story.episode::6::The signal tower"
        Key: main_story_1_6
        Need: -1
        IsAVG: true
        TriggerOnSong: 2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7
      - Title: "@story.episode::7::Morning after"
        Key: main_story_1_7
        Need: 40
        IsAVG: true
        HideTitleBeforeUnlock: true
)";
}

} // namespace Tools::Content


namespace Tools::Content {

namespace {

// A Cairo surface turned into a PixelImage (bottom row first).
Engine::PixelImage Draw(int w, int h, const std::function<void(cairo_t*)>& paint) {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
    // Paint runs to its end before a pixel is read and isn't kept, so callers may pass lambdas
    // that refer to their own locals. Parts it leaves unpainted stay transparent, as a new ARGB32
    // surface starts cleared.
    paint(cr.get());
    // Cairo may hold drawing back, so the flush must come before the pixels are read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The stride is in bytes and may be larger than four times the width, so each row is found
    // through the byte pointer before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface.get());
    Engine::PixelImage image(w, h);
    for (int row = 0; row < h; ++row) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(data + row * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = px[x];
            const int a = static_cast<int>(p >> 24);
            // Cairo stores colours multiplied by alpha; this divides it out again, with a / 2
            // added for rounding. With alpha 128, a stored 64 becomes (16320 + 64) / 128 = 128.
            // Alpha 0 would divide by zero, so it gives 0, and the cap keeps a result above 255
            // from wrapping in eight bits.
            const auto un = [a](int c) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a));
            };
            // Cairo's first row is the top one, while the image counts from the bottom: at h 720,
            // row 0 goes to y 719.
            image.At(x, h - 1 - row) = {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), static_cast<std::uint8_t>(a)};
        }
    }
    return image;
}

struct Shade {
    double r, g, b;
};

// Only sets the source colour and draws nothing. The colour stays in force until another source is
// set, which is why Station's pillars need no call of their own after the roof.
void Fill(cairo_t* cr, Shade s, double a = 1) {
    cairo_set_source_rgba(cr, s.r, s.g, s.b, a);
}

// Paints the whole surface, so it must come before anything else in a scene. The gradient runs
// straight down, and the width has no part in it.
void Sky(cairo_t* cr, int w, int h, Shade top, Shade bottom) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    (void)w;
}

Engine::PixelImage Station(int w, int h) {
    return Draw(w, h, [w, h](cairo_t* cr) {
        Sky(cr, w, h, {0.16, 0.2, 0.3}, {0.36, 0.4, 0.5});
        Fill(cr, {0.2, 0.22, 0.26});
        cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38); // the platform
        cairo_fill(cr);
        Fill(cr, {0.55, 0.5, 0.35});
        cairo_rectangle(cr, 0, h * 0.62, w, 10); // its yellow edge
        cairo_fill(cr);
        Fill(cr, {0.12, 0.13, 0.16});
        cairo_rectangle(cr, 0, h * 0.12, w, 26); // the roof
        cairo_fill(cr);
        for (int i = 0; i < 6; ++i) {
            // Starting at 0.12 of the height and 0.5 tall, the pillars end at 0.62, exactly on the
            // platform's top.
            cairo_rectangle(cr, w * (0.08 + 0.17 * i), h * 0.12, 18, h * 0.5); // its pillars
            cairo_fill(cr);
        }
        Fill(cr, {0.95, 0.85, 0.55}, 0.9);
        for (int i = 0; i < 5; ++i) {
            cairo_arc(cr, w * (0.16 + 0.17 * i), h * 0.18, 12, 0, 2 * M_PI); // the lamps
            cairo_fill(cr);
        }
        cairo_set_line_width(cr, 2);
        Fill(cr, {0.7, 0.78, 0.9}, 0.35);
        for (int i = 0; i < 140; ++i) { // the rain
            // The remainders scatter the drops without a random generator, so each run draws the
            // same rain. At 1280 by 720, drop 14 has x = 1358 mod 1280 = 78 and y = 742 mod 432 +
            // 40 = 350.
            const double x = std::fmod(i * 97.0, w), y = std::fmod(i * 53.0, h * 0.6) + 40;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 8, y + 30);
        }
        // One stroke for the 140 segments applies the 0.35 opacity once per pixel; with a stroke
        // inside the loop, drops that cross would add up to brighter spots.
        cairo_stroke(cr);
    });
}

// Stars go down first so that the tower and the city can cover those behind them. The tower's
// point and the signal light share the position 0.5 w, 0.18 h and have to be moved together.
Engine::PixelImage Tower(int w, int h) {
    return Draw(w, h, [w, h](cairo_t* cr) {
        Sky(cr, w, h, {0.03, 0.04, 0.12}, {0.12, 0.12, 0.26});
        Fill(cr, {1, 1, 1}, 0.8);
        for (int i = 0; i < 90; ++i) {
            cairo_arc(cr, std::fmod(i * 131.0, w), std::fmod(i * 71.0, h * 0.55), 1.6, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        Fill(cr, {0.06, 0.06, 0.1});
        cairo_move_to(cr, w * 0.46, h);
        cairo_line_to(cr, w * 0.5, h * 0.18);
        cairo_line_to(cr, w * 0.54, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2); // the city
        cairo_fill(cr);
        Fill(cr, {1, 0.3, 0.25});
        cairo_arc(cr, w * 0.5, h * 0.18, 10, 0, 2 * M_PI); // the signal light
        cairo_fill(cr);
        Fill(cr, {0.95, 0.85, 0.5}, 0.8);
        for (int i = 0; i < 40; ++i) {
            // The lit windows keep within the city's block: at height 720 their tops run from
            // 590.4 to below 698.4. Window 4 has 116 mod 108 = 8, so its top is at 598.4.
            cairo_rectangle(cr, std::fmod(i * 83.0, w), h * 0.82 + std::fmod(i * 29.0, h * 0.15), 8, 10);
            cairo_fill(cr);
        }
    });
}

Engine::PixelImage Room(int w, int h) {
    return Draw(w, h, [w, h](cairo_t* cr) {
        Fill(cr, {0.93, 0.88, 0.8});
        cairo_paint(cr);
        Fill(cr, {0.62, 0.48, 0.36});
        cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28); // the floor
        cairo_fill(cr);
        Fill(cr, {0.62, 0.82, 0.98});
        cairo_rectangle(cr, w * 0.58, h * 0.16, w * 0.3, h * 0.4); // the window
        cairo_fill(cr);
        Fill(cr, {1, 0.95, 0.7});
        cairo_arc(cr, w * 0.8, h * 0.26, 30, 0, 2 * M_PI); // the morning sun
        cairo_fill(cr);
        cairo_set_line_width(cr, 12);
        Fill(cr, {0.95, 0.95, 0.95});
        // The pane's rectangle is repeated as an outline because the fill above used up that path.
        // The bar at 0.73 is the middle of the window, 0.58 + 0.15, so moving the window means
        // changing both rectangles and the bar.
        cairo_rectangle(cr, w * 0.58, h * 0.16, w * 0.3, h * 0.4);
        cairo_move_to(cr, w * 0.73, h * 0.16);
        cairo_line_to(cr, w * 0.73, h * 0.56);
        cairo_stroke(cr);
        Fill(cr, {0.45, 0.32, 0.25});
        cairo_rectangle(cr, w * 0.1, h * 0.5, w * 0.3, h * 0.06); // a table
        cairo_fill(cr);
    });
}

Engine::PixelImage SignalCg(int w, int h) {
    return Draw(w, h, [w, h](cairo_t* cr) {
        Sky(cr, w, h, {0.05, 0.02, 0.1}, {0.2, 0.05, 0.2});
        // The rings are drawn from large to small because each is a filled disc: the outer one, at
        // opacity 0.72, would otherwise veil those inside. In a picture 540 high the two largest,
        // with radii 330 and 275, are cut off above and below.
        for (int ring = 6; ring >= 1; --ring) {
            Fill(cr, {1, 0.35 + ring * 0.08, 0.3}, 0.12 * ring);
            cairo_arc(cr, w / 2.0, h / 2.0, ring * 55.0, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        Fill(cr, {1, 1, 0.9});
        cairo_arc(cr, w / 2.0, h / 2.0, 26, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

struct Figure {
    const char* asset;
    // bodyWidth is in pixels, while pivotX is a fraction of the picture's width. Both sides of the
    // body must fit: lwy has its centre at 0.51370966 * 620, about 318.5, and half a body of
    // 280.5, so it spans about 38 to 599 of 620.
    double bodyWidth, pivotX; // the stage's table
    int width;                // picture width
    Shade hair, clothes;
};

// A standing figure whose body is bodyWidth wide, centred at pivotX of the picture's width.
Engine::PixelImage Character(const Figure& f, const std::string& expression) {
    // The height is fixed here and repeated as 900 where StoryPictures registers these pictures;
    // the two must agree.
    const int w = f.width, h = 900;
    return Draw(w, h, [f, w, h, expression](cairo_t* cr) {
        const double cx = f.pivotX * w, half = f.bodyWidth / 2;
        Fill(cr, f.clothes);
        // The outline climbs from the lower left to the neck at 0.42 of the height and comes down
        // mirrored on the right. It reaches the full bodyWidth only at the bottom edge.
        cairo_move_to(cr, cx - half, h);
        cairo_curve_to(cr, cx - half, h * 0.55, cx - half * 0.55, h * 0.42, cx, h * 0.42);
        cairo_curve_to(cr, cx + half * 0.55, h * 0.42, cx + half, h * 0.55, cx + half, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The head is sized from the body, not from the picture. For lwy the radius is about 117.8
        // and the centre lies about 106 above the neck at 378, near y 272, so the chin overlaps
        // the body by a tenth of the radius.
        const double headR = half * 0.42, headY = h * 0.42 - headR * 0.9;
        Fill(cr, {0.98, 0.86, 0.76});
        cairo_arc(cr, cx, headY, headR, 0, 2 * M_PI);
        cairo_fill(cr);
        Fill(cr, f.hair);
        // With y pointing down, angles from pi to two pi run over the top, so this fills a cap of
        // hair whose flat lower side stays above the eyes.
        cairo_arc(cr, cx, headY - headR * 0.15, headR * 1.08, M_PI, 2 * M_PI);
        cairo_fill(cr);
        // The face: eyes and mouth by expression.
        Fill(cr, {0.15, 0.12, 0.12});
        const double eyeY = headY + headR * 0.1, eyeDx = headR * 0.38;
        for (const double side : {-1.0, 1.0}) {
            if (expression == "smile") {
                cairo_set_line_width(cr, 6);
                cairo_arc(cr, cx + side * eyeDx, eyeY + 6, headR * 0.14, M_PI * 1.1, M_PI * 1.9);
                cairo_stroke(cr);
            } else {
                const double r = expression == "surprised" ? headR * 0.16 : headR * 0.11;
                cairo_arc(cr, cx + side * eyeDx, eyeY, r, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        // Set again because the eye loop sets the width only for smile.
        cairo_set_line_width(cr, 6);
        const double mouthY = headY + headR * 0.55;
        // The branches only build the path; the single stroke after them draws it. Smile follows
        // the lower part of a circle and sad the upper part. An unknown expression isn't an error:
        // it gets the dot eyes and straight mouth of default.
        if (expression == "smile")
            cairo_arc(cr, cx, mouthY - headR * 0.12, headR * 0.25, M_PI * 0.15, M_PI * 0.85);
        else if (expression == "sad")
            cairo_arc(cr, cx, mouthY + headR * 0.18, headR * 0.22, M_PI * 1.2, M_PI * 1.8);
        else if (expression == "surprised")
            cairo_arc(cr, cx, mouthY, headR * 0.12, 0, 2 * M_PI);
        else {
            cairo_move_to(cr, cx - headR * 0.18, mouthY);
            cairo_line_to(cr, cx + headR * 0.18, mouthY);
        }
        cairo_stroke(cr);
    });
}

} // namespace

// The pictures are described here and drawn later, when their functions are called. The list holds
// 28: four scenes, five figures with four expressions each, three avatars and one hint.
std::vector<Picture> StoryPictures() {
    std::vector<Picture> p;
    // Pictures added through this get true as their fourth value, while the Murmuro ones are
    // pushed directly with false. The size is written twice, here and inside the drawing function,
    // and both must match.
    const auto vex = [&p](std::string path, int w, int h, std::function<Engine::PixelImage()> draw) {
        p.push_back({std::move(path), w, h, true, std::move(draw)});
    };
    vex("AVG/Background/station", 1280, 720, [] { return Station(1280, 720); });
    vex("AVG/Background/tower_night", 1280, 720, [] { return Tower(1280, 720); });
    vex("AVG/Background/room_day", 1280, 720, [] { return Room(1280, 720); });
    vex("AVG/CG/signal_cg", 960, 540, [] { return SignalCg(960, 540); });
    // The table must be static: the lambdas below keep references to its elements and run after
    // this function has returned.
    static const Figure figures[] = {
        {"lwy", 561, 0.51370966, 620, {0.3, 0.2, 0.15}, {0.3, 0.45, 0.75}},
        {"ss", 525, 0.475, 600, {0.85, 0.75, 0.45}, {0.75, 0.35, 0.4}},
        {"ss2", 526.5, 0.44435483, 620, {0.85, 0.75, 0.45}, {0.2, 0.2, 0.25}},
        {"rbt", 335, 0.48262033, 374, {0.6, 0.65, 0.7}, {0.5, 0.55, 0.6}},
        {"npc1", 345, 0.47860962, 374, {0.25, 0.25, 0.25}, {0.25, 0.35, 0.3}},
    };
    // figure refers to an array element, so capturing it by reference holds beyond the loop, while
    // expression is a loop variable and has to be copied. The copied pointer leads to a string
    // literal, which lives as long as the program.
    for (const auto& figure : figures)
        for (const char* expression : {"default", "smile", "sad", "surprised"})
            vex(std::string("AVG/Character/") + figure.asset + "/" + expression, figure.width, 900,
                [&figure, expression] { return Character(figure, expression); });
    // The tips chat's avatars (the people who speak in it) and its one picture message.
    for (const auto& figure : figures) {
        // The string_view compares text, where bare pointers would compare addresses. Whole names
        // are compared, so ss2 isn't taken for ss. The three names kept are senders in TipFiles.
        if (std::string_view(figure.asset) != "lwy" && std::string_view(figure.asset) != "ss" &&
            std::string_view(figure.asset) != "rbt")
            continue;
        p.push_back({std::string("Murmuro/avatar_") + figure.asset, 128, 128, false, [&figure] {
                         return Draw(128, 128, [&figure](cairo_t* cr) {
                             Fill(cr, figure.clothes);
                             cairo_arc(cr, 64, 64, 62, 0, 2 * M_PI);
                             cairo_fill(cr);
                             Fill(cr, {0.98, 0.86, 0.76});
                             cairo_arc(cr, 64, 58, 30, 0, 2 * M_PI);
                             cairo_fill(cr);
                             Fill(cr, figure.hair);
                             cairo_arc(cr, 64, 52, 32, M_PI, 2 * M_PI);
                             cairo_fill(cr);
                         });
                     }});
    }
    // The image message of the offset conversation in TipFiles names this picture by its last path
    // part, offset_hint.
    p.push_back({"Murmuro/offset_hint", 320, 180, false, [] {
                     return Draw(320, 180, [](cairo_t* cr) {
                         Fill(cr, {0.12, 0.14, 0.2});
                         cairo_paint(cr);
                         cairo_set_line_width(cr, 4);
                         Fill(cr, {0.4, 0.8, 1});
                         for (int i = 0; i < 4; ++i) {
                             cairo_move_to(cr, 40 + i * 80, 40);
                             cairo_line_to(cr, 40 + i * 80, 140);
                         }
                         cairo_stroke(cr);
                         Fill(cr, {1, 0.85, 0.4});
                         cairo_arc(cr, 200, 90, 14, 0, 2 * M_PI);
                         cairo_fill(cr);
                     });
                 }});
    return p;
}

} // namespace Tools::Content

namespace Tools::Content {

std::vector<std::pair<std::string, std::string>> TipFiles() {
    // Each language must fill every field: a text left out would be a null pointer, and building
    // the std::string that quote takes from null is undefined.
    struct Lines {
        const char* lang;
        const char* titleOffset;
        const char* titleRain;
        const char* offsetText[4];
        const char* rainText[3];
    };
    static const Lines languages[] = {
        {"en", "Notes feel early or late?", "Reading in the rain",
         {"My taps always feel a little late...", "Open Settings and play the offset page: tap with the beat.",
          "The game measures how early or late you are and keeps the offset.", "Thanks! I'll try it."},
         {"Murmuro: new episodes unlock as your chapter progress grows.", "Some episodes open only after a song is cleared.",
          "Look for the lock label in the story list."}},
        {"fr", "Les notes semblent en avance ou en retard ?", "Lire sous la pluie",
         {"Mes appuis semblent toujours un peu en retard...",
          "Ouvre les Réglages et joue la page de décalage : tape en rythme.",
          "Le jeu mesure ton avance ou ton retard et garde le décalage.", "Merci ! Je vais essayer."},
         {"Murmuro : de nouveaux épisodes se débloquent à mesure que le chapitre avance.",
          "Certains épisodes ne s'ouvrent qu'après avoir réussi une chanson.",
          "Cherche l'étiquette de verrou dans la liste des histoires."}},
    };
    // A JSON string is also a valid double-quoted YAML scalar, so the JSON library does the
    // escaping. Bare text would break the YAML at a colon followed by a space, as in "offset page:
    // tap with the beat". Text that isn't valid UTF-8 makes dump throw.
    auto quote = [](const std::string& text) { return nlohmann::json(text).dump(); };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& l : languages) {
        const std::string lang = l.lang;
        // The index names its conversations without language or extension: File offset stands for
        // Tips/Resources/offset_en.yaml beside config_en.yaml. These names and the paths below
        // must change together.
        files.emplace_back("Tips/config_" + lang + ".yaml",
                           "Tips:\n  - Title: " + quote(l.titleOffset) + "\n    File: offset\n    Important: 1\n" +
                               "  - Title: " + quote(l.titleRain) + "\n    File: story_unlocks\n    Important: 0\n");
        // Four texts make five messages, as the image message stands between the second and third.
        // quote adds no line break, so the literal after it starts with one to close the Content
        // line.
        files.emplace_back("Tips/Resources/offset_" + lang + ".yaml",
                           "Msg:\n  - Sender: me\n    IsImage: 0\n    Content: " + quote(l.offsetText[0]) +
                               "\n  - Sender: lwy\n    IsImage: 0\n    Content: " + quote(l.offsetText[1]) +
                               "\n  - Sender: lwy\n    IsImage: 1\n    Content: offset_hint\n" +
                               "  - Sender: ss\n    IsImage: 0\n    Content: " + quote(l.offsetText[2]) +
                               "\n  - Sender: me\n    IsImage: 0\n    Content: " + quote(l.offsetText[3]) + "\n");
        files.emplace_back("Tips/Resources/story_unlocks_" + lang + ".yaml",
                           "Msg:\n  - Sender: system\n    IsImage: 0\n    Content: " + quote(l.rainText[0]) +
                               "\n  - Sender: murmuro\n    IsImage: 0\n    Content: " + quote(l.rainText[1]) +
                               "\n  - Sender: rbt\n    IsImage: 0\n    Content: " + quote(l.rainText[2]) + "\n");
    }
    return files;
}

} // namespace Tools::Content
