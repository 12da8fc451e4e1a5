// gaugeview render MODULE [--set TOKEN=VALUE|NAME=VALUE]... [--click X,Y]...
//                         [--night] [--scale F] -o OUT.png [--record OUT.wav [--seconds N]]
#include <memory>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "host/panels/png_file.h"
#include "platform/dsound_control.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/sound_recording.h"

namespace gaugeview {
namespace {

struct RenderOptions {
    SessionOptions session{.module = {}, .module_folder = kBuiltModuleFolder};
    std::vector<std::string> clicks;
    bool night = false;
    std::string output;
    std::string recording;
    double record_seconds = kDefaultRecordSeconds;
};

void run_render(const RenderOptions& options) {
    SessionOptions session = options.session;
    for (const std::string& click : options.clicks) session.clicks.push_back(parse_click(click));
    const bool recording = !options.recording.empty();
    const std::uint64_t frames = recording ? recording_frames(options.record_seconds) : 0;

    // Both outputs are checked before the gauge runs, and put in place
    // together once both are complete.
    host::OutputFile picture(options.output);
    std::unique_ptr<host::OutputFile> sound;
    if (recording) {
        sound = std::make_unique<host::OutputFile>(options.recording);
        if (picture.same_target(*sound)) {
            throw host::Error("-o " + options.output + " and --record " + options.recording +
                              " name the same file");
        }
        hold_sound_clock();
    }
    GaugeSession running(session);

    host::Canvas canvas(running.picture_size().width, running.picture_size().height);
    running.gauge().generate();
    running.gauge().draw(canvas, running.placement(),
                         options.night ? host::Lighting::night : host::Lighting::day);
    host::write_png(canvas, picture);
    if (!recording) {
        picture.commit();
        return;
    }
    const bool sounding = platform::live_sound_devices() != 0;
    if (!record_sound(*sound, frames)) {
        warn(sounding ? "nothing played in the " + std::to_string(frames / kRecordRate) +
                            " s recorded: " + options.recording + " is silent"
                      : "\"" + running.gauge().name() + "\" plays no sound: " + options.recording +
                            " is silent");
    }
    host::OutputFile* outputs[] = {&picture, sound.get()};
    host::commit_together(outputs);
}

}  // namespace

Runner add_render_command(CLI::App& app) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand("render", "Draw one gauge to a PNG file");
    command
        ->add_option("module", options->session.module,
                     "The module: a path, or a deliverable name such as deicer_pressure")
        ->required();
    command->add_option("--set", options->session.settings,
                        "Set a variable before the gauge starts: NAME=VALUE or TOKEN=VALUE");
    command->add_option("--click", options->clicks,
                        "Left-click at X,Y (pixels of the picture) once the gauge runs");
    command->add_flag("--night", options->night, "Night lighting: only luminous parts lit");
    command->add_option("--scale", options->session.scale, "Picture pixels per face pixel")
        ->check(positive_number());
    command
        ->add_option("-o,--output", options->output,
                     "The PNG file to write (a regular file; - for standard output)")
        ->required();
    CLI::Option* record = command->add_option(
        "--record", options->recording,
        "Also record the gauge's sounds from its start (clicks included) to a WAVE file");
    command->add_option("--seconds", options->record_seconds, "How long to record (default 3)")
        ->check(positive_number())
        ->needs(record);
    command->add_option("--modules", options->session.module_folder,
                        "Where deliverable names are looked up");
    return [command, options] {
        if (*command) run_render(*options);
    };
}

}  // namespace gaugeview
