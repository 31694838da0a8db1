// The page around the game: it makes the page cross-origin isolated (the program's threads
// share memory, which a browser allows only then) and keeps it for playing offline through the
// service worker, loads the program, scales the canvas, shows the boxes, the end and a trap's
// critical error, and gives touch screens a text field and a bar of the game's keys. For
// assistive technology, in place of the canvas, it holds the screen's text and announces each
// settled screen's new text; it keeps the transcript the player can save.
'use strict';

const gloamPage = (() => {
  const body = document.body;
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const box = document.getElementById('box');
  const end = document.getElementById('end');
  const field = document.getElementById('typing');
  const note = document.getElementById('bar-note');
  const screenText = document.getElementById('screen-text');
  const told = document.getElementById('told');
  const address = new URL(location.href);
  // The program and its arguments: the game, or (for the tests) a program of the build named
  // in the address.
  const program = address.searchParams.get('program') || 'gloamfiend';
  const programArguments = address.searchParams.getAll('arg');
  let mode = 0;
  let ended = false;
  let criticalShown = false;

  // The page keeps to the visual viewport, what a soft keyboard or the browser's own bars leave
  // in view. The canvas's place in the stage, the room the page gives it there, is the
  // program's answer (placeCanvas) by the rules the window places its frame by, in the
  // full-screen mode in force and the device's pixels; black around it.
  let frame = null;
  function layout() {
    const view = window.visualViewport;
    if (view) {
      body.style.height = view.height + 'px';
      body.style.transform = `translate(${view.offsetLeft}px, ${view.offsetTop}px)`;
    }
    if (body.dataset.running === '1') {
      Module._gloam_place_canvas(stage.clientWidth, stage.clientHeight, window.devicePixelRatio || 1);
    }
  }

  // The canvas's place and size in CSS pixels, for a frame of frameWidth x frameHeight sampled
  // smooth or to the nearest pixel into the device's pixels it covers.
  function placeCanvas(x, y, width, height, frameWidth, frameHeight, smooth) {
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    frame = { width: frameWidth, height: frameHeight };
    body.dataset.smooth = String(smooth);
  }

  function setMode(newMode) {
    mode = newMode;
    body.dataset.mode = String(mode);
    if (mode !== 0 && !document.fullscreenElement) {
      if (!document.fullscreenEnabled) {
        say('This browser has no full screen for a page: add the game to the home screen to play it full screen.');
        Module._gloam_left_full_screen();
        return;
      }
      document.documentElement.requestFullscreen().catch(() => {
        say('This browser did not allow full screen here.');
        if (mode !== 0) Module._gloam_left_full_screen();
      });
    } else if (mode === 0 && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    layout();
  }

  // A phone or a tablet: its text field takes the focus when the player taps the game, which
  // opens its soft keyboard; elsewhere the field has it from the start.
  const touchFirst = matchMedia('(pointer: coarse)').matches;
  function focusField() {
    field.focus({ preventScroll: true });
  }

  // A box takes the focus, on its first button (a screen reader says the box), and gives it back.
  let focusBeforeBox = null;
  const boxButtons = () => [...box.querySelectorAll('button')].filter((button) => !button.hidden);
  function showBox(caption, text, yesNo) {
    document.getElementById('box-caption').textContent = caption;
    document.getElementById('box-text').textContent = text;
    document.getElementById('box-ok').hidden = yesNo === 1;
    document.getElementById('box-yes').hidden = yesNo !== 1;
    document.getElementById('box-no').hidden = yesNo !== 1;
    box.hidden = false;
    focusBeforeBox = document.activeElement;
    boxButtons()[0].focus();
  }

  function hideBox() {
    box.hidden = true;
    if (focusBeforeBox && focusBeforeBox !== document.body && document.contains(focusBeforeBox)) {
      focusBeforeBox.focus({ preventScroll: true });
    } else if (!touchFirst) {
      focusField();
    }
    focusBeforeBox = null;
  }
  // In a box, Tab goes from button to button, and Enter or Space presses the button that has
  // the focus (the game's keys would take Enter as Yes); the other keys answer as before.
  box.addEventListener('keydown', (event) => {
    const buttons = boxButtons();
    const at = buttons.indexOf(document.activeElement);
    if (event.key === 'Tab') {
      event.preventDefault();
      buttons[(at + (event.shiftKey ? buttons.length - 1 : 1)) % buttons.length].focus();
      event.stopPropagation();
    } else if ((event.key === 'Enter' || event.key === ' ') && at >= 0) {
      event.stopPropagation();
    }
  });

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

  // A line under the game for a while, read out by screen readers.
  let sayingUntil = 0;
  function say(text) {
    note.textContent = text;
    clearTimeout(sayingUntil);
    sayingUntil = setTimeout(() => { note.textContent = ''; }, 8000);
  }

  // Touch screens, and keyboards without Pause and Break (a Mac's), get the bar of the game's
  // keys; a physical keyboard works the same with it.
  if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches ||
      /^(Mac|iPhone|iPad)/.test(navigator.platform || '')) {
    body.dataset.bar = '1';
  }

  // A tap or a click on the game focuses the text field (a tap opens a soft keyboard).
  stage.addEventListener('click', focusField);
  // What the field takes reaches the game as the keys that type it (the program compares the
  // field's text before and after); the field holds the line as typed until it ends. Keys
  // that the browser types into the field as well have reached the game by their key events.
  let composing = false;
  function fieldChanged() {
    if (body.dataset.running !== '1' || ended) {
      field.value = '';
      return;
    }
    if (Module._gloam_field_input()) field.value = '';
  }
  field.addEventListener('input', fieldChanged);
  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionend', () => {
    composing = false;
    fieldChanged();
  });
  // The field starts over (the program asks): not while an input method composes in it.
  function emptyField() {
    if (composing) return 0;
    field.value = '';
    return 1;
  }

  // The bar and the transcript's buttons leave the focus where it is (a soft keyboard stays
  // open, the typed line goes on in the field).
  for (const keeper of [document.getElementById('bar'), document.getElementById('keys')]) {
    keeper.addEventListener('mousedown', (event) => {
      if (event.target.closest('button')) event.preventDefault();
    });
  }
  const barKey = (which) => {
    if (body.dataset.running === '1' && !ended) Module._gloam_bar_key(which);
  };
  // End asks for a second tap: one stray tap does not end the game.
  let endAsked = -Infinity;
  const barButtons = {
    'bar-enter': () => barKey(0),
    'bar-pause': () => barKey(1),
    'bar-end': () => {
      if (performance.now() - endAsked < 4000) {
        barKey(2);
      } else {
        endAsked = performance.now();
        say('Tap End again to end the game.');
      }
    },
    'bar-full': () => {
      if (body.dataset.running === '1') Module._gloam_full_screen_button();
    },
    'bar-time': () => {
      if (body.dataset.running === '1') Module._gloam_show_time_left();
    },
  };
  for (const [id, action] of Object.entries(barButtons)) document.getElementById(id).addEventListener('click', action);

  function showPaused(paused) {
    const button = document.getElementById('bar-pause');
    button.setAttribute('aria-pressed', String(Boolean(paused)));
    button.textContent = paused ? 'Go on' : 'Pause';
  }

  // The time left as the player would read the clock: minutes and seconds; -1 before it runs.
  function showTimeLeft(seconds) {
    say(seconds < 0 ? 'The clock starts at the first command prompt.' :
      `Time left: ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`);
  }

  // The screen's text, a row of the page's hidden copy for each row of the game.
  function screenRows(count) {
    while (screenText.children.length < count) screenText.appendChild(document.createElement('div'));
    while (screenText.children.length > count) screenText.lastChild.remove();
  }
  function showRow(index, text) {
    screenText.children[index].textContent = text;
  }
  // A settled screen's new text, announced by the live region; the last few stay for review.
  const toldKept = 8;
  function tellScreen(text) {
    const lines = text.split('\n').map((line) => line.trimEnd()).filter((line) => line !== '');
    if (lines.length === 0) return;
    const entry = document.createElement('div');
    entry.textContent = lines.join('\n');
    told.appendChild(entry);
    while (told.children.length > toldKept) told.firstChild.remove();
  }

  // The transcript as the program has written it so far: kept here, so that it can be saved
  // after the program has ended too.
  let transcript = '';
  function keepTranscript(text) {
    transcript += text;
  }
  const transcriptName = 'gloamfiend-transcript.txt';
  function saveTranscript() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([transcript], { type: 'text/plain;charset=utf-8' }));
    link.download = transcriptName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    say(`The transcript is saved as ${transcriptName} among your downloads.`);
  }
  for (const button of document.querySelectorAll('.save-transcript')) button.addEventListener('click', saveTranscript);

  for (const button of box.querySelectorAll('button')) {
    button.addEventListener('click', () => Module._gloam_answer_box(Number(button.dataset.answer)));
  }
  document.getElementById('again').addEventListener('click', () => location.reload());
  // The stage's room changes with the window, the bar's rows and the line under the game.
  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
    window.visualViewport.addEventListener('scroll', layout);
  }
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && mode !== 0 && Module._gloam_left_full_screen) Module._gloam_left_full_screen();
    layout();
  });
  // The lock keys' state for the program, taken before its own key handlers run; and the text
  // field's caret at its end, where a key the browser types into it goes.
  for (const kind of ['keydown', 'keyup']) {
    window.addEventListener(kind, (event) => {
      Module.gloamLocks = (event.getModifierState('CapsLock') ? 1 : 0) | (event.getModifierState('NumLock') ? 2 : 0);
      if (document.activeElement === field) field.selectionStart = field.selectionEnd = field.value.length;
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

  // The program's script goes in as a blob, which its threads' workers load too: a worker's own
  // loads pass the service worker by in some engines (WebKit's), and would fail offline.
  function start() {
    const script = document.createElement('script');
    fetch(program + '.js').then((response) => (response.ok ? response.blob() : Promise.reject(response.status)))
      .then((blob) => {
        Module.mainScriptUrlOrBlob = blob;
        script.src = URL.createObjectURL(blob);
      }, () => { script.src = program + '.js'; })
      .then(() => document.body.appendChild(script));
  }

  // Where the game cannot run, the page says so in one sentence, in place of the game.
  const browsersThatWork = 'it plays in current Firefox, Chrome, Edge and Safari';
  function cannotRun(lack) {
    const line = document.getElementById('cannot-run');
    line.textContent = `The Gloamfiend cannot run in this browser, which ${lack}; ${browsersThatWork}.`;
    line.hidden = false;
    body.dataset.cannotRun = '1';
  }
  function webGlDraws() {
    try {
      return document.createElement('canvas').getContext('webgl') !== null;
    } catch (error) {
      return false;
    }
  }

  // The service worker keeps the page and the program for playing without a network, and makes
  // the page cross-origin isolated where the host does not (threads need it): on such a host the
  // page loads once more under it.
  const registered = 'serviceWorker' in navigator ?
    navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' }) : null;
  if (window.crossOriginIsolated) {
    sessionStorage.removeItem('gloamIsolating');
    if (registered) registered.catch(() => {});
    if (typeof SharedArrayBuffer === 'undefined') cannotRun('keeps the shared memory of the game\'s threads off');
    else if (!webGlDraws()) cannotRun('draws no WebGL');
    else start();
  } else if (registered && !sessionStorage.getItem('gloamIsolating')) {
    sessionStorage.setItem('gloamIsolating', '1');
    registered.then((registration) => {
      if (navigator.serviceWorker.controller) {
        location.reload();
        return;
      }
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      if (registration.active) location.reload();
    }).catch(() => cannotRun('did not take the page\'s service worker, which lets the game\'s threads share memory'));
  } else {
    cannotRun('does not let the game\'s threads share memory here');
  }

  // The program runs (its threads have started): the page is the game's from here on.
  function started() {
    body.dataset.running = '1';
    layout();
    if (!touchFirst) focusField();
  }

  return { setMode, placeCanvas, showBox, hideBox, layout, frameSize: () => frame, started, showPaused, showTimeLeft,
    fieldValue: () => field.value, emptyField, fieldFocused: () => document.activeElement === field, screenRows, showRow,
    tellScreen, keepTranscript };
})();
