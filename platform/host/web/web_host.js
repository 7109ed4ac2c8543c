// The functions web_host.cpp calls, handed on to the page side of the host (web_page.js,
// bundled before the module code as kivPage).
mergeInto(LibraryManager.library, {
  kiv_web_page_start: function () { kivPage.start(Module); },
  kiv_web_set_orientation: function (landscape) { kivPage.setOrientation(!!landscape); },
  kiv_web_first_frame: function () { kivPage.firstFrame(); },
  kiv_web_fatal: function (reason) { kivPage.fatal(UTF8ToString(reason)); },
  kiv_web_input_show: function (x, y, w, h, fontPx, padPx, radiusPx, borderPx, textRgb, backgroundRgb, borderRgb, mode, maxLength) {
    kivPage.showInput({ x: x, y: y, w: w, h: h, fontPx: fontPx, padPx: padPx, radiusPx: radiusPx, borderPx: borderPx,
                        text: textRgb, background: backgroundRgb, border: borderRgb, mode: mode, maxLength: maxLength });
  },
  kiv_web_input_set_value: function (text) { kivPage.setInputValue(UTF8ToString(text)); },
  kiv_web_input_hide: function () { kivPage.hideInput(); },
  kiv_web_audio_pause: function (paused) { kivPage.pauseAudio(!!paused); },
  kiv_web_vibrate: function (ms) { kivPage.vibrate(ms); },
  kiv_web_open_url: function (url) { kivPage.openUrl(UTF8ToString(url)); },
  kiv_web_storage_read: function (key) {
    var text = kivPage.storageRead(UTF8ToString(key));
    if (text === null) return 0;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  },
  kiv_web_storage_read__deps: ['malloc'],
  kiv_web_storage_write: function (key, value) { return kivPage.storageWrite(UTF8ToString(key), UTF8ToString(value)); },
});
