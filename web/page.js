// The page around the game: it makes the page cross-origin isolated (the program's threads
// share memory, which a browser allows only then), loads the program, scales the canvas and
// shows the boxes, the end and a trap's critical error.
'use strict';

const gloamPage = (() => {
  const body = document.body;
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const box = document.getElementById('box');
  const end = document.getElementById('end');
  const address = new URL(location.href);
  // The program and its arguments: the game, or (for the tests) a program of the build named
  // in the address.
  const program = address.searchParams.get('program') || 'gloamfiend';
  const programArguments = address.searchParams.getAll('arg');
  let mode = 0;
  let ended = false;
  let criticalShown = false;

  // The canvas's place in the stage, the room the page gives it: the program answers
  // (placeCanvas) by the same rules the window places its frame by, in the full-screen mode in
  // force: outside full screen scaled by the largest whole factor that fits, for crisp pixels;
  // in full screen stretched over the screen (mode 1) or as large as fits in its proportions
  // (mode 2); black around it.
  function layout() {
    if (!Module._gloam_place_canvas) return;
    Module._gloam_place_canvas(stage.clientWidth, stage.clientHeight, canvas.width, canvas.height);
  }

  function placeCanvas(x, y, width, height, smooth) {
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    body.dataset.smooth = String(smooth);
  }

  function setMode(newMode) {
    mode = newMode;
    body.dataset.mode = String(mode);
    if (mode !== 0 && !document.fullscreenElement) {
      document.documentElement.requestFullscreen().catch(() => {});
    } else if (mode === 0 && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    layout();
  }

  function showBox(caption, text, yesNo) {
    document.getElementById('box-caption').textContent = caption;
    document.getElementById('box-text').textContent = text;
    document.getElementById('box-ok').hidden = yesNo === 1;
    document.getElementById('box-yes').hidden = yesNo !== 1;
    document.getElementById('box-no').hidden = yesNo !== 1;
    box.hidden = false;
  }

  function hideBox() {
    box.hidden = true;
    canvas.focus();
  }

  function showEnd(code) {
    if (ended) return;
    ended = true;
    // A box the program asked for goes with it; a trap's critical error stays beside the end.
    if (!criticalShown) box.hidden = true;
    document.getElementById('end-code').textContent = 'Exit code ' + code;
    end.hidden = false;
    end.dataset.code = String(code);
    document.getElementById('again').focus();
  }

  // A trap (an integer division by zero, an abort) ends the whole program: the critical error's
  // text, then the end with code 2.
  function criticalText(message) {
    if (/divi(de|sion) by zero/i.test(message)) return 'Division by zero';
    if (/memory/i.test(message)) return 'Out of memory';
    return String(message).replace(/^(Uncaught )?RuntimeError: /, '');
  }
  function trapped(message, runtimeAlive) {
    if (ended) return;
    showBox('Critical Error', criticalText(message), 0);
    criticalShown = true;
    document.getElementById('box-ok').onclick = () => { box.hidden = true; };
    if (runtimeAlive && Module._gloam_end_after_trap) {
      try { Module._gloam_end_after_trap(2); return; } catch (e) { /* the runtime is gone too */ }
    }
    showEnd(2);
  }

  for (const button of box.querySelectorAll('button')) {
    button.addEventListener('click', () => Module._gloam_answer_box(Number(button.dataset.answer)));
  }
  document.getElementById('again').addEventListener('click', () => location.reload());
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && mode !== 0 && Module._gloam_left_full_screen) Module._gloam_left_full_screen();
    layout();
  });
  // The lock keys' state for the program, taken before its own key handlers run.
  for (const kind of ['keydown', 'keyup']) {
    window.addEventListener(kind, (event) => {
      Module.gloamLocks = (event.getModifierState('CapsLock') ? 1 : 0) | (event.getModifierState('NumLock') ? 2 : 0);
    }, true);
  }
  window.addEventListener('pagehide', () => {
    if (!ended && Module._gloam_request_close) Module._gloam_request_close();
  });
  // A worker's trap reaches the page as an error event that carries the worker's own error
  // event.
  window.addEventListener('error', (event) => {
    const inner = event.error && event.error.message;
    trapped(inner || event.message || String(event.error), true);
  });

  window.Module = {
    arguments: programArguments,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onExit: (code) => showEnd(code),
    onAbort: (what) => trapped(String(what), false),
  };

  function start() {
    const script = document.createElement('script');
    script.src = program + '.js';
    document.body.appendChild(script);
  }

  // Threads need a cross-origin isolated page. A host that does not send the two headers gets
  // them from our service worker, which serves the page's files again with them; the page
  // loads once more under it.
  if (window.crossOriginIsolated) {
    start();
  } else if ('serviceWorker' in navigator && !sessionStorage.getItem('gloamIsolating')) {
    sessionStorage.setItem('gloamIsolating', '1');
    navigator.serviceWorker.register('isolate.js').then((registration) => {
      if (navigator.serviceWorker.controller) {
        location.reload();
        return;
      }
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      if (registration.active) location.reload();
    }).catch((error) => showBox('Alert', 'This page could not start its threads: ' + error, 0));
  } else {
    showBox('Alert', 'This browser cannot run the game\'s threads here (the page is not cross-origin isolated).', 0);
  }
  if (window.crossOriginIsolated) sessionStorage.removeItem('gloamIsolating');

  // The program runs (its threads have started): the page is the game's from here on.
  function started() {
    body.dataset.running = '1';
    layout();
    canvas.focus();
  }

  return { setMode, placeCanvas, showBox, hideBox, layout, started };
})();
