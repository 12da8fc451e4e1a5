// gaugeview render MODULE [--set TOKEN=VALUE|NAME=VALUE]... [--click X,Y]...
//                         [--night] [--scale F] -o OUT.png [--record OUT.wav [--seconds N]]
#include "commands.h"
#include "gauge_session.h"
#include "host/host_error.h"
#include "host/panels/png_file.h"
#include "sound_recording.h"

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
    if (!options.recording.empty()) hold_sound_clock();
    GaugeSession running(session);

    const host::Size size = running.picture_size();
    if (size.width <= 0 || size.height <= 0) {
        throw host::Error(running.gauge().module().path() + ": the gauge has no face to draw");
    }
    host::Canvas canvas(size.width, size.height);
    running.gauge().generate();
    running.gauge().draw(canvas, running.placement(),
                         options.night ? host::Lighting::night : host::Lighting::day);
    host::write_png(canvas, options.output);
    if (!options.recording.empty()) record_sound(options.recording, options.record_seconds);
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
                        "Set a variable before the gauge starts: TOKEN=VALUE or NAME=VALUE");
    command->add_option("--click", options->clicks,
                        "Left-click at X,Y (pixels of the picture) once the gauge runs");
    command->add_flag("--night", options->night, "Night lighting: only luminous parts lit");
    command->add_option("--scale", options->session.scale, "Picture pixels per face pixel")
        ->check(positive_number());
    command->add_option("-o,--output", options->output, "The PNG file to write")->required();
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
