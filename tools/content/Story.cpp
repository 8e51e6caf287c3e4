// Our episodes. Together they use every command of the line language: dialogue with and without
// expressions, hidden and aliased names, characters and expressions, the three scene changes,
// covers, the camera, CGs, hue sets, every post-processing setting, weather, both tracks with
// their volumes, sounds, waits, marks, branches, a question with a conditional answer, a repeated
// block stopped by break, and both wait-mode regions. Dialogue lines leave their text to the
// localisation (StoryLines), so that the game speaks the player's language.
#include "tools/content/Story.h"

#include <nlohmann/json.hpp>

namespace Tools::Content {

std::vector<StoryScript> StoryScripts() {
    return {
        {"main_story_1_5", R"(// Chapter 1, episode 5: the station in the rain.
##story:main_story_1_5
##cover:0,0,0|0
##scene:station|0
##bgm:rain_theme
##bgs:rain_loop
##volume_bgs:0.6
##weather:rainy|0.7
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
##say:ss?|6
##say:ss,masked|7
##hue:dusk|1.5
##say:lwy|default|8
##mark:main_story_1_5.read|1
##hide_dialog
##cover:0,0,0|1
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
##brightness:1.1|1
##saturation:1.2|1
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
##depth:3
##brightness:1
##saturation:1
##vignette:0
##bloom:1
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
        {"Story.CatalogueError", "The story catalogue could not be read", "Le catalogue des histoires est illisible"},
        {"template.character.lwy", "Liwy", "Liwy"},
        {"template.character.ss", "Sasha", "Sasha"},
        {"template.character.ss.masked", "Masked traveller", "Voyageur masqué"},
        {"template.character.ss2", "Sasha", "Sasha"},
        {"template.character.rbt", "Robot", "Robot"},
        {"template.character.jm", "Station master", "Chef de gare"},
    };
}

std::string StoryScriptPath(const std::string& key) {
    return "AVG/Scripts/" + key;
}

std::string WriteStoryList() {
    nlohmann::json stories = nlohmann::json::array();
    for (const auto& script : StoryScripts())
        stories.push_back({{"Name", script.key}, {"Data", StoryScriptPath(script.key)}});
    return nlohmann::json{{"Stories", stories}}.dump(2) + "\n";
}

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
