import type { Dictionary } from "./en";
import { pt } from "./pt";

export const pt_BR: Dictionary = {
  ...pt,

  "common.delete": "Excluir",
  "common.notSaved": "Não salvo",
  "common.reset": "Redefinir",

  "topbar.saveProject": "Salvar",
  "topbar.saveAs": "Salvar como",

  "timeline.empty.badge": "Linha do tempo indisponível",
  "timeline.empty.title": "Crie ou abra um projeto primeiro",
  "timeline.empty.desc":
    "Você pode criar um projeto em branco, abrir um existente ou continuar em Trabalhos.",
  "timeline.empty.hint":
    "Para abrir um trabalho, escolha “Trabalhos” no painel esquerdo e clique duas vezes no projeto.",
  "timeline.empty.feedback": "Precisa de ajuda? Envie seu feedback",
  "timeline.toolbar.undo": "Desfazer",
  "timeline.toolbar.delete": "Excluir (Backspace)",
  "timeline.toolbar.zoomGroup": "Zoom da linha do tempo",
  "timeline.toolbar.zoomOut": "Diminuir zoom",
  "timeline.toolbar.zoomSlider": "Controle de zoom da linha do tempo",
  "timeline.toolbar.zoomIn": "Aumentar zoom",
  "timeline.scissor.dragHint": "Clique e segure para arrastar",

  "preview.title": "Prévia",
  "preview.playPause": "Reproduzir/Pausar",
  "preview.prevFrame": "Quadro anterior",
  "preview.nextFrame": "Próximo quadro",
  "preview.fullscreen": "Tela cheia",
  "preview.copy.preparing": "Preparando a pré-visualização… {percent}%",
  "preview.copy.failed": "Sem pré-visualização deste arquivo: {error}",

  "track.mute": "Silenciar",
  "track.name.pip": "Sobreposição",
  "track.emptyDrop": "Solte as mídias aqui",
  "track.reason.locked": "A faixa “{name}” está bloqueada",
  "track.reason.sourceLocked": "A faixa de origem “{name}” está bloqueada",
  "track.reason.incompatible": "Esta faixa não aceita este tipo de mídia.",

  "text.defaultContent": "Clique duas vezes para digitar",

  "feedback.openError": "Não foi possível abrir a página de feedback. Tente novamente mais tarde.",

  "asset.tabs.local": "Mídias",
  "asset.sub.project": "Mídias do projeto",
  "asset.sub.localMedia": "Mídias locais",
  "asset.sub.localMusic": "Áudios locais",
  "asset.toolbar.importLocal": "Importar mídias locais",
  "asset.toolbar.searchPlaceholder": "Pesquisar",
  "asset.works.empty": "Nenhum trabalho ainda. Salve ou abra um projeto primeiro.",
  "asset.works.missing": "Arquivo ausente",
  "asset.subtitle.importHint": "Aceita arquivos .srt e cria uma faixa de legendas automaticamente.",
  "asset.empty.project":
    "O projeto ainda não tem mídias. Clique em “Importar para o projeto” para adicionar.",
  "asset.empty.local":
    "Nenhuma mídia local ainda. Clique em “Importar mídias locais” para adicionar.",
  "asset.empty.generic": "Nenhuma mídia ainda. Importe conteúdo para começar.",
  "asset.empty.noMatch": "Nenhuma mídia correspondente encontrada.",
  "asset.delete.used": "Esta mídia está em uso na linha do tempo e não pode ser excluída.",
  "asset.delete.localDeleted": "Mídia local excluída.",
  "asset.delete.localFailed": "Falha ao excluir a mídia local: {error}",
  "asset.delete.projectDeleted": "Mídia do projeto excluída.",
  "asset.delete.title": "Excluir mídia",
  "asset.delete.disabledTitle": "Em uso na linha do tempo",
  "asset.loading": "Carregando…",

  "export.failed": "Falha na exportação: {error}",
  "export.frameRate": "Taxa de quadros",
  "export.progress.title": "Exportando...",
  "export.progress.preparing": "Preparando…",
  "export.progress.finishing": "Finalizando o arquivo…",

  "account.status.authenticated": "Conectado",
  "account.status.logging_in": "Entrando",
  "account.status.unauthenticated": "Desconectado",
  "account.trigger.loggedIn": "Conectado",
  "account.trigger.loggingIn": "Entrando",
  "account.trigger.login": "Entrar",
  "account.trigger.subtitle": "Conta e feedback",
  "account.avatarAlt": "Avatar do usuário",
  "account.panelTitleGuest": "Entrar no Kivo Lite",
  "account.panelDescLoggedIn": "Gerencie sua conta e acesse nossos serviços por aqui.",
  "account.panelDescGuest": "Entre para sincronizar o status da sua conta e falar com o suporte.",
  "account.currentStatus": "Status atual",
  "account.action.cancelLogin": "Cancelar login",
  "account.action.loginNow": "Entrar agora",
  "account.action.feedback": "Enviar feedback",
  "account.action.logout": "Sair",
  "account.notify.openBrowser": "O navegador foi aberto. Conclua o login por lá.",
  "account.notify.loginSuccess": "Login realizado.",
  "account.notify.loginTimeout": "O tempo para fazer login se esgotou. Tente novamente.",
  "account.notify.loginFailed": "Falha no login. Tente novamente mais tarde.",
  "account.notify.loginCancelled": "Login cancelado.",
  "account.notify.logoutSuccess": "Você saiu da conta.",
  "account.notify.logoutFailed": "Falha ao sair da conta.",
  "account.notify.sessionExpired": "Sua sessão expirou. Entre novamente.",
  "account.error.loginStatus": "Não foi possível verificar o status do login.",
  "account.error.userInfo": "Não foi possível carregar os dados do usuário.",
  "account.error.loginUrl": "Não foi possível obter o endereço de login.",

  "dialog.rename.label": "Renomear projeto",
  "dialog.rename.title": "Salvar projeto",
  "dialog.rename.subtitle": "Digite o nome do projeto",
  "dialog.rename.placeholder": "Digite o nome do projeto",
  "dialog.rename.errorEmpty": "O nome do projeto não pode ficar vazio.",
  "dialog.unsaved.label": "Alterações não salvas no projeto",
  "dialog.unsaved.title": "Alterações não salvas",
  "dialog.unsaved.subtitle":
    "O projeto atual tem alterações não salvas. Escolha o que fazer antes de criar um novo projeto.",
  "dialog.unsaved.message": "Deseja salvar o projeto atual primeiro?",
  "dialog.unsaved.discard": "Não salvar",
  "dialog.unsaved.saveAndNew": "Salvar e criar novo",
  "dialog.unsaved.subtitleOpen":
    "O projeto atual tem alterações não salvas. Escolha o que fazer antes de abrir outro projeto.",
  "dialog.unsaved.saveAndOpen": "Salvar e abrir",
  "dialog.unsaved.subtitleClose":
    "O projeto atual tem alterações não salvas. Escolha o que fazer antes de fechar a janela.",
  "dialog.unsaved.saveAndClose": "Salvar e fechar",
  "dialog.deleteWork.label": "Confirmar exclusão do trabalho",
  "dialog.deleteWork.title": "Excluir trabalho",
  "dialog.deleteWork.subtitle":
    "O registro do trabalho e o arquivo do projeto serão removidos. Esta ação não pode ser desfeita.",
  "dialog.deleteWork.target": "Será excluído",
  "dialog.deleteWork.deleting": "Excluindo...",
  "dialog.deleteWork.confirm": "Sim, excluir",

  "notify.reverse.preparing": "Preparando a inversão do vídeo...",
  "notify.reverse.failed": "Falha na inversão: {error}",
  "notify.subtitle.empty": "Nenhuma legenda válida encontrada.",
  "notify.subtitle.importFailed": "Falha ao importar as legendas: {error}",
  "notify.import.skippedDuplicates": "Arquivos duplicados ignorados: {count}.",
  "notify.import.projectAssets": "Mídias importadas para o projeto: {count}.",
  "notify.import.localAssets": "Mídias locais importadas: {count}.",
  "notify.import.localAssetsFailed": "Falha ao importar as mídias locais: {error}",
  "notify.error.noProjectOpen": "Nenhum projeto aberto. Crie ou abra um projeto primeiro.",
  "notify.error.notAProject":
    "Este arquivo não é um projeto do Kivo ({field} ausente ou inválido).",
  "notify.error.inputFileMissing": "O arquivo selecionado não existe. Escolha-o novamente.",
  "notify.error.inputVideoMissing":
    "O arquivo de vídeo selecionado não existe. Escolha-o novamente.",
  "notify.error.validVideoRequired": "Escolha um arquivo de vídeo válido.",
  "notify.error.fontFileMissing": "O arquivo de fonte selecionado não existe. Escolha-o novamente.",
  "notify.error.unsupportedFontType":
    "Tipo de fonte não compatível. Escolha um arquivo .ttf, .otf ou .ttc.",
  "notify.error.replaceImageFailed": "Falha ao substituir a imagem: {error}",
  "notify.error.replaceVideoInvalid":
    "Falha ao substituir o vídeo: a duração do novo vídeo é inválida.",
  "notify.error.replaceVideoFailed": "Falha ao substituir o vídeo: {error}",
  "notify.project.copySaved": "Cópia do projeto salva.",
  "notify.work.deleted": "Trabalho excluído.",
  "notify.font.imported": "Fonte importada: {family}",
  "notify.font.deleted": "Fonte excluída: {family}",
  "notify.asset.convertFailed":
    "Falha ao converter a mídia local. Não foi possível adicioná-la à linha do tempo.",

  "project.filterName": "Projeto do Kivo",

  "inspector.draft.path": "Salvo em:",
  "inspector.draft.fps": "Taxa de quadros:",
  "inspector.multiSelectUnsupported": "Não é possível editar várias mídias ao mesmo tempo.",
  "inspector.subtitle.placeholder": "Digite a legenda aqui...",
  "inspector.subtitle.editHint": "Clique em uma legenda na linha do tempo para editá-la.",
  "inspector.text.placeholder": "Digite o texto aqui...",
  "inspector.transform.rotationUnsupported":
    "Ainda não é possível girar texto vertical. Volte ao texto horizontal para restaurar a rotação.",
  "inspector.rawMediaInfo": "Dados brutos da mídia",

  "textToolbar.font": "Fonte",
  "textToolbar.importFont": "Importar fonte",
  "textToolbar.importingFont": "Importando...",
  "textToolbar.deleteFont": "Excluir fonte",
  "textToolbar.deletingFont": "Excluindo...",
  "textToolbar.align.center": "Horizontal centralizado",
  "textToolbar.align.verticalCenter": "Vertical centralizado",
  "textToolbar.lineHeight": "Altura da linha",

  "videoAdjust.resetTone": "Redefinir tom",
  "videoAdjust.resetColor": "Redefinir cor",

  "audioAdjust.resetBasic": "Redefinir áudio básico",
  "audioAdjust.resetEffects": "Redefinir efeitos",
  "audioAdjust.noise.mode1": "Modo 1 - Leve",
  "audioAdjust.noise.gate": "Portão de ruído - Silenciar ruído",
  "audioAdjust.noise.spectral": "Subtração espectral - Avançada",

  "audioPreset.electronic": "Eletrônica",
  "audioPreset.headphones": "Fones de ouvido",

  "audioReverb.karaoke": "Karaokê",
  "audioReverb.psychedelic": "Psicodélica",

  "editor.action.flipVertical": "Espelhar na vertical",
  "editor.action.flipHorizontal": "Espelhar na horizontal",
  "editor.action.rotate": "Girar",
  "editor.file.image": "Arquivos de imagem",
  "editor.file.video": "Arquivos de vídeo",
  "editor.notify.selectValidVideo": "Escolha um arquivo de vídeo válido.",
  "editor.notify.replaceVideoFailed": "Falha ao substituir o vídeo: {error}",
  "editor.notify.videoAssetMissing": "A mídia de vídeo atual não foi encontrada.",
  "editor.notify.noDetachableAudio": "O vídeo atual não tem áudio para separar.",
  "editor.notify.saveProjectFirst": "Salve o projeto primeiro.",
  "editor.notify.detachAudioFailed": "Falha ao separar o áudio: {error}",

  "replaceVideo.pause": "Pausar",
  "replaceVideo.useFullVideo": "Usar o vídeo inteiro",
  "replaceVideo.fullPreview": "Prévia do vídeo inteiro",
  "replaceVideo.asset": "Mídia {duration}",
  "replaceVideo.helper.trimShort":
    "O novo vídeo é mais longo. Arraste para escolher um trecho com a duração do clipe original.",
  "replaceVideo.helper.fitFullShort":
    "O ajuste de velocidade está ativado: o vídeo inteiro será adaptado à duração do clipe atual.",
  "replaceVideo.helper.shortShort":
    "O novo vídeo é mais curto. O vídeo inteiro substituirá o clipe, que ficará mais curto.",

  "colorPicker.pickScreen": "Capturar cor da tela",
  "colorPicker.eyeDropperUnsupported":
    "Seu navegador não permite capturar cores da tela. Use o Chrome ou o Edge.",

  "update.action.check": "Verificar atualizações",
  "update.notify.checking": "Verificando atualizações...",
  "update.notify.latest": "Você já está na versão mais recente.",
  "update.notify.failed":
    "Não foi possível verificar atualizações agora. Tente novamente mais tarde.",
  "update.notify.startFailed": "Falha ao iniciar o atualizador.",
  "update.modal.emptyLog": "Esta versão não tem notas de atualização.",
  "update.modal.starting": "Iniciando o atualizador...",
};
